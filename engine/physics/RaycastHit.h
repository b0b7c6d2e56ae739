#pragma once

#include "engine/math/Math.h"

namespace kv {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. `transform` is that of the collider's body when it rides on one
// (the thing that moves), otherwise the collider's own. Valid until the objects change.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace kv
