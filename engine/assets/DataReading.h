#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

// Reading the members of JSON objects in data files that are not component fields (mesh parts,
// materials), with the same messages and JSON paths as component fields get.
namespace kv::data {

// Reads member `key` of `object` into `value` when it is there; problems name the member.
template <class V>
void readMember(V& value, const nlohmann::json& object, std::string_view key,
                LoadContext& context) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  context.pushPath(key);
  FieldCodec<V>::read(value, *found, context);
  context.popPath();
}

// Like readMember, and a member that is not there is a problem too.
template <class V>
void requireMember(V& value, const nlohmann::json& object, std::string_view key,
                   LoadContext& context) {
  if (!object.is_object() || !object.contains(key)) {
    context.pushPath(key);
    context.error("missing");
    context.popPath();
    return;
  }
  readMember(value, object, key, context);
}

// Reports every member of `object` whose name is not in `known`; `what` names the object in
// the message ("unknown key \"sise\" of a box part").
void reportUnknownMembers(const nlohmann::json& object,
                          std::initializer_list<std::string_view> known, std::string_view what,
                          LoadContext& context);

// Reports `message` at member `key`.
void errorAt(std::string_view key, std::string_view message, LoadContext& context);

}  // namespace kv::data
