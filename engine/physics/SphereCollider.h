#pragma once

#include "engine/physics/Collider.h"

namespace kv {

// A ball of `radius` centred on `center`, in the object's space. An unevenly scaled object
// scales it by its largest axis.
class SphereCollider : public Collider {
  KV_COMPONENT(SphereCollider)
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  static void describe(FieldList& fields);

 protected:
  bool refreshShape(ColliderShape& shape) const override;
};

}  // namespace kv
