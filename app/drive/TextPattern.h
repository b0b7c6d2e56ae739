#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kv::app::drive {

// A regular expression of a script (ECMAScript syntax) with the text it was written as. It
// matches anywhere in a value unless anchored with ^ and $.
class TextPattern {
 public:
  // Nothing, with `error` saying why, when `source` does not compile.
  static std::optional<TextPattern> compile(const std::string& source, std::string& error);

  bool matches(const std::string& value) const;
  const std::string& source() const { return source_; }

 private:
  struct Compiled;

  TextPattern(std::string source, std::shared_ptr<const Compiled> compiled)
      : source_(std::move(source)), compiled_(std::move(compiled)) {}

  std::string source_;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace kv::app::drive
