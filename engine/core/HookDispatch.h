#pragma once

#include "engine/core/Hooks.h"

namespace kv {

class Collider;
class SceneObject;
struct Collision;

// How the runtime's systems (physics, visibility) deliver events to the live behaviours of
// one object: each behaviour that defines the hook gets it, in component order.
class HookDispatch {
 public:
  static void collision(SceneObject& object, Hook hook, const Collision& collision);
  static void trigger(SceneObject& object, Hook hook, Collider& other);
  static void visibility(SceneObject& object, bool visible);
};

}  // namespace kv
