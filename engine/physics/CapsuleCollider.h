#pragma once

#include "engine/physics/Collider.h"

namespace kv {

// A capsule centred on `center` along the object's axis `direction` (0 = x, 1 = y, 2 = z):
// `height` from end to end, caps included, and `radius` across.
class CapsuleCollider : public Collider {
  KV_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void describe(FieldList& fields);

 protected:
  bool refreshShape(ColliderShape& shape) const override;
};

}  // namespace kv
