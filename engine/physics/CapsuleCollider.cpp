/*
 * Copies a capsule's fields into the shape kept for the physics world, `direction` becoming its
 * axis, and reports a change only when kind or fields differ.
 */
#include "engine/physics/CapsuleCollider.h"

namespace kv {

void CapsuleCollider::describe(FieldList& fields) {
  Collider::describe(fields);
  fields.KV_FIELD(center).KV_FIELD(radius).KV_FIELD(height).KV_FIELD(direction);
}

bool CapsuleCollider::refreshShape(ColliderShape& shape) const {
  if (shape.kind == ColliderShape::Kind::Capsule && shape.center == center &&
      shape.radius == radius && shape.height == height && shape.axis == direction) {
    return false;
  }
  shape = ColliderShape::capsule(center, radius, height, direction);
  return true;
}

}  // namespace kv
