#pragma once

#include <memory>

#include "engine/physics/ColliderShape.h"

class btConvexShape;
class btVector3;

namespace kv::physics {

// The Bullet shape of one collider, resized in place when the object's scale changes so that a
// scale change costs no allocation and keeps every pointer to the shape valid.
class ColliderGeometry {
 public:
  explicit ColliderGeometry(const ColliderShape& shape);
  ~ColliderGeometry();
  ColliderGeometry(const ColliderGeometry&) = delete;
  ColliderGeometry& operator=(const ColliderGeometry&) = delete;

  // Negative scale mirrors the object, which does not change a convex shape's extent; the sphere
  // takes the largest axis and the capsule's radius the larger of its two cross axes.
  void setScale(glm::vec3 scale);
  glm::vec3 scale() const { return scale_; }

  // Whether `shape` only resizes the current Bullet shape. Another kind of shape, a capsule
  // turned to another axis or new hull points need a new one.
  bool fitsInPlace(const ColliderShape& shape) const;
  // Takes a new description at the current scale; when it does not fit in place, whoever
  // pointed at the old Bullet shape must take shape() again.
  void assign(const ColliderShape& shape);

  // The description it was built from (without hull points, which the hull keeps).
  const ColliderShape& description() const { return desc_; }

  btConvexShape& shape() { return *shape_; }
  const btConvexShape& shape() const { return *shape_; }

  // The shape's centre relative to the object's origin, in the object's rotated frame.
  btVector3 centerOffset() const;

 private:
  ColliderShape desc_;
  glm::vec3 scale_{1.0f};
  std::unique_ptr<btConvexShape> shape_;
};

}  // namespace kv::physics
