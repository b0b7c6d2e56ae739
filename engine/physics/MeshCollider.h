#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace kv {

// The convex hull of a mesh's vertices, in the object's space. Hollow meshes are not simulated
// as such: `convex` is kept for the data, and the hull stands in either way.
//
// The vertices are `points`. (The render layer's MeshFilter is to supply them from the object's
// mesh once it is in place; until then a ship's template lists its hull points here.)
class MeshCollider : public Collider {
  KV_COMPONENT(MeshCollider)
 public:
  bool convex = false;
  std::vector<Vec3> points;

  static void describe(FieldList& fields);

 protected:
  bool refreshShape(ColliderShape& shape) const override;
};

}  // namespace kv
