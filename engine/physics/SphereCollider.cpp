/*
 * Lists the sphere's fields after the base collider's, and rewrites the shape description only
 * when kind, centre or radius differ, returning whether it did.
 */
#include "engine/physics/SphereCollider.h"

namespace kv {

void SphereCollider::describe(FieldList& fields) {
  Collider::describe(fields);
  fields.KV_FIELD(center).KV_FIELD(radius);
}

bool SphereCollider::refreshShape(ColliderShape& shape) const {
  if (shape.kind == ColliderShape::Kind::Sphere && shape.center == center &&
      shape.radius == radius) {
    return false;
  }
  shape = ColliderShape::sphere(center, radius);
  return true;
}

}  // namespace kv
