#pragma once

#include "engine/physics/Collider.h"

namespace kv {

// A box of edge lengths `size` centred on `center`, in the object's space.
class BoxCollider : public Collider {
  KV_COMPONENT(BoxCollider)
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  static void describe(FieldList& fields);

 protected:
  bool refreshShape(ColliderShape& shape) const override;
};

}  // namespace kv
