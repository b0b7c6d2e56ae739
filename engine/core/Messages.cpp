/*
 * Looks up components of an object by text at run time, to call a named method on the live ones or
 * to test whether a type is there.
 */
#include "engine/core/Messages.h"

#include "engine/core/SceneObject.h"

namespace kv {

bool sendMessage(SceneObject& object, std::string_view method) {
  bool taken = false;
  // The count is read anew each time, so a component appended by a called method is reached in
  // this same call.
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* component = object.componentAt(i);
    if (!component->isLive()) continue;
    if (const MethodDesc* found = component->type().findMethod(method)) {
      found->call(*component);
      taken = true;
    }
  }
  return taken;
}

bool hasComponentNamed(const SceneObject& object, Name typeName) {
  const ComponentType* type = TypeRegistry::instance().find(typeName);
  if (!type) return false;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const Component* component = object.componentAt(i);
    // Matches the exact type only, whether or not the component is live.
    if (&component->type() == type) return true;
  }
  return false;
}

}  // namespace kv
