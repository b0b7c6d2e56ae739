#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace kv {

// Reads the small JSON objects that describe animation data ({ "time": 0, "value": [..] }):
// each key is read by its member's reader at its own JSON path; an unknown key and a missing
// required one are reported, so a typo never passes as a default.
template <class S>
struct DataMember {
  std::string_view key;
  bool required;
  void (*read)(S& value, const nlohmann::json& json, LoadContext& context);
};

template <class S, std::size_t N>
bool readDataObject(S& value, const nlohmann::json& json, LoadContext& context,
                    std::string_view what, const std::array<DataMember<S>, N>& members) {
  if (!json.is_object()) {
    context.error("expected " + std::string(what) + " as an object { ... }");
    return false;
  }
  bool complete = true;
  for (const DataMember<S>& member : members) {
    if (member.required && !json.contains(member.key)) {
      context.error(std::string(what) + " needs \"" + std::string(member.key) + "\"");
      complete = false;
    }
  }
  for (const auto& [key, item] : json.items()) {
    context.pushPath(key);
    const DataMember<S>* found = nullptr;
    for (const DataMember<S>& member : members) {
      if (member.key == key) found = &member;
    }
    if (found) {
      found->read(value, item, context);
    } else {
      context.error("unknown key \"" + key + "\" of " + std::string(what));
    }
    context.popPath();
  }
  return complete;
}

}  // namespace kv
