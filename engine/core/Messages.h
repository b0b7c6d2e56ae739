#pragma once

#include <string_view>

#include "engine/core/Name.h"

namespace kv {

class SceneObject;

// Calls the method named `method` (declared with KV_METHOD) on every live behaviour of
// `object` that has one, in component order. Returns whether any behaviour took it. This is
// how data (buttons, animation events) calls into behaviours, and how code calls into a
// behaviour that a scene may or may not hold.
bool sendMessage(SceneObject& object, std::string_view method);

// Whether `object` carries a component of the registered type named `typeName`; false when no
// such type is registered. For rules that test for a behaviour's presence.
bool hasComponentNamed(const SceneObject& object, Name typeName);

}  // namespace kv
