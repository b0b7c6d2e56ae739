/*
 * Reads method calls from data and fires them. Loading checks the shape of a call and that some
 * registered type declares its method, but whether the object has a live behaviour that takes it
 * is only known in send(). There the object comes from the resolved target or, failing that, from
 * a search of the source's world by name, and failures are logged with the paths of the objects
 * involved.
 */
#include "engine/ui/UiCall.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace kv {
namespace {

// A method no registered type declares is a typo in the data; say so when it loads rather
// than when a player first taps the button.
bool someTypeDeclares(std::string_view method) {
  for (const ComponentType* type : TypeRegistry::instance().types()) {
    if (type->findMethod(method)) return true;
  }
  return false;
}

}  // namespace

void FieldCodec<UiCall>::read(UiCall& value, const nlohmann::json& json, LoadContext& context) {
  if (!json.is_object()) {
    context.error(R"(a call is { "target": "path/in/this/file" or "find": "Scene object", )"
                  R"("method": "Name" })");
    return;
  }
  // Starts from an empty call, so nothing of an earlier value survives a key that is absent.
  value = {};
  for (const auto& [key, field] : json.items()) {
    if (key != "target" && key != "find" && key != "method") {
      // The path is pushed around each error so that the message points at the key; every push
      // needs its pop.
      context.pushPath(key);
      context.error("unknown key \"" + key + "\" of a call");
      context.popPath();
    }
  }
  const bool hasTarget = json.contains("target");
  const bool hasFind = json.contains("find");
  // Equal means both or neither were given.
  if (hasTarget == hasFind) {
    context.error(R"(a call names its object with exactly one of "target" and "find")");
  } else if (hasTarget) {
    context.pushPath("target");
    if (json["target"].is_string()) {
      detail::readReference(value.target, json["target"], context, &detail::resolveObject,
                            "object");
    } else {
      context.error("expected a path to an object of this file");
    }
    context.popPath();
  } else {
    context.pushPath("find");
    FieldCodec<Name>::read(value.find, json["find"], context);
    // Only strings are judged here, so an entry of another type does not get this message as well.
    if (json["find"].is_string() && value.find.empty()) context.error("expected an object name");
    context.popPath();
  }
  context.pushPath("method");
  if (!json.contains("method")) {
    context.error("a call needs a \"method\"");
  } else {
    FieldCodec<Name>::read(value.method, json["method"], context);
    if (json["method"].is_string() && !someTypeDeclares(value.method.view())) {
      context.error("no component type declares a method \"" + value.method.str() + "\"");
    }
  }
  context.popPath();
}

// Only the target is a reference into the file; find and method are names and hold for copies as
// they are.
void FieldCodec<UiCall>::remap(UiCall& value, const RefRemap& remap) {
  detail::remapReference(value.target, remap);
}

bool UiCall::send(const Component& source) const {
  // A call without a method does nothing and logs nothing.
  if (method.empty()) return false;
  SceneObject* object = target.get();
  // Looked up again at each firing and not stored, so the object may be replaced between taps.
  if (!object && !find.empty()) object = source.world().findPath(find.view());
  if (!object) {
    const std::string what =
        find.empty() ? std::string("its target (gone)") : "\"" + find.str() + "\"";
    log::error(std::string(source.type().name.view()) + " on \"" + uiPathOf(source.object()) +
               "\": no object " + what + " to call " + method.str() + " on");
    return false;
  }
  if (sendMessage(*object, method.view())) return true;
  log::error(std::string(source.type().name.view()) + " on \"" + uiPathOf(source.object()) +
             "\": no live behaviour on \"" + uiPathOf(*object) + "\" takes " + method.str());
  return false;
}

std::string uiPathOf(const SceneObject& object) {
  std::string path = object.name().str();
  // Walks up from the parent and puts each name in front: "Play", then "Panel/Play", then
  // "Canvas/Panel/Play".
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    path = t->object().name().str() + "/" + path;
  }
  return path;
}

}  // namespace kv
