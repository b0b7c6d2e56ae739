#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace kv {

class Component;
class SceneObject;

// A method of a behaviour that an interface element calls when it fires, written in data:
//   "onClick": [ { "target": "Panel/RetryHandler", "method": "Reload" },
//                { "find": "EventSystem", "method": "OpenEquip" } ]
// "target" is a path to an object of the same file, resolved when the file loads like any
// other reference ("." is a template's root) and carried over to copies of a template;
// "find" names a scene object (or a path "A/B/C" from a root object) looked up when the call
// fires, for objects that live in another scene or file. The method is called through
// sendMessage on every live behaviour of that object that declares it with KV_METHOD.
struct UiCall {
  Ref<SceneObject> target;
  Name find;
  Name method;

  // Calls the method; a missing object or a method that no live behaviour there takes is
  // logged with `source` (the element that fired) and returns false.
  bool send(const Component& source) const;
};

template <>
struct FieldCodec<UiCall> {
  static constexpr const char* kTypeName = "method call";
  static void read(UiCall& value, const nlohmann::json& json, LoadContext& context);
  static void remap(UiCall& value, const RefRemap& remap);
};

// "Canvas/Panel/Play": where an interface element sits, for messages.
std::string uiPathOf(const SceneObject& object);

}  // namespace kv
