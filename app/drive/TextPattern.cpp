// GCC 12 warns about the std::function members of <regex>'s own compiler once they are inlined
// ("may be used uninitialized"), a false alarm inside the library. The warning is kept off for
// this file only, which holds nothing but the use of <regex>.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "app/drive/TextPattern.h"

#include <regex>

namespace kv::app::drive {

struct TextPattern::Compiled {
  std::regex regex;
};

std::optional<TextPattern> TextPattern::compile(const std::string& source, std::string& error) {
  try {
    auto compiled = std::make_shared<const Compiled>(Compiled{std::regex(source)});
    return TextPattern(source, std::move(compiled));
  } catch (const std::regex_error& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

bool TextPattern::matches(const std::string& value) const {
  return std::regex_search(value, compiled_->regex);
}

}  // namespace kv::app::drive
