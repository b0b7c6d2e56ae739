/*
 * Reports problems with the members of a JSON object; readers call these helpers with a context
 * that already stands at that object.
 */
#include "engine/assets/DataReading.h"

#include <algorithm>

namespace kv::data {

void reportUnknownMembers(const nlohmann::json& object,
                          std::initializer_list<std::string_view> known, std::string_view what,
                          LoadContext& context) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    context.error("unknown key \"" + key + "\" of " + std::string(what));
  }
}

void errorAt(std::string_view key, std::string_view message, LoadContext& context) {
  // Push and pop must pair up, or later problems would carry this key in their path.
  context.pushPath(key);
  context.error(message);
  context.popPath();
}

}  // namespace kv::data
