#pragma once

#include "engine/math/Math.h"

namespace kv {

class Collider;
class Rigidbody;
class SceneObject;

// The other side of a contact, as one object's behaviours hear of it: its collider, the body
// that collider rides on (or null) and the collider's object. On enter and stay `point` is where
// the two touch and `normal` points from the other side towards this one (the way this side is
// pushed); on exit both are zero. Valid during the hook only.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* object = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
};

}  // namespace kv
