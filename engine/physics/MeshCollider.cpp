/*
 * Lists the collider's fields and rebuilds its hull only when the points change.
 */
#include "engine/physics/MeshCollider.h"

namespace kv {

void MeshCollider::describe(FieldList& fields) {
  Collider::describe(fields);
  fields.KV_FIELD(convex).KV_FIELD(points);
}

bool MeshCollider::refreshShape(ColliderShape& shape) const {
  // False lets a push skip resending an unchanged hull.
  if (shape.kind == ColliderShape::Kind::ConvexHull && shape.points == points) return false;
  shape = ColliderShape::convexHull(points);
  return true;
}

}  // namespace kv
