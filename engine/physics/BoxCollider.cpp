/*
 * Copies a box's centre and edge lengths into the shape kept for the physics world, reporting
 * whether either had changed.
 */
#include "engine/physics/BoxCollider.h"

namespace kv {

void BoxCollider::describe(FieldList& fields) {
  Collider::describe(fields);
  fields.KV_FIELD(center).KV_FIELD(size);
}

bool BoxCollider::refreshShape(ColliderShape& shape) const {
  if (shape.kind == ColliderShape::Kind::Box && shape.center == center && shape.size == size) {
    return false;
  }
  shape = ColliderShape::box(center, size);
  return true;
}

}  // namespace kv
