#include "engine/core/Name.h"

#include <deque>
#include <unordered_map>

namespace kv {
namespace {

struct NameTable {
  // A deque keeps every interned string at a fixed address, so the map can key on views.
  std::deque<std::string> texts{std::string()};
  std::unordered_map<std::string_view, std::uint32_t> ids{{std::string_view(), 0}};
};

NameTable& names() {
  static NameTable table;
  return table;
}

}  // namespace

Name::Name(std::string_view text) {
  NameTable& table = names();
  if (auto found = table.ids.find(text); found != table.ids.end()) {
    id_ = found->second;
    return;
  }
  id_ = static_cast<std::uint32_t>(table.texts.size());
  const std::string& stored = table.texts.emplace_back(text);
  table.ids.emplace(stored, id_);
}

const std::string& Name::str() const {
  return names().texts[id_];
}

}  // namespace kv
