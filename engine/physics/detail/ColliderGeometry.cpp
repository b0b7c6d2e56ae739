#include "engine/physics/detail/ColliderGeometry.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/physics/detail/BulletMath.h"

namespace kv::physics {
namespace {

// Bullet divides by sizes and scales; a zero extent would poison the shape with NaNs.
constexpr float kMinExtent = 1e-4f;
// Bullet's usual margin, shrunk for shapes too thin to hold it.
constexpr float kDefaultMargin = 0.04f;

// Boxes and capsules are resized by setting their dimensions and margins directly: their own
// setMargin keeps the old size (box) or does nothing (capsule), so the base class's is called.

// The box's margin sits inside it, so the box is exactly as big as asked; the margin shrinks
// for boxes thinner than twice the usual one.
void resizeBox(btBoxShape& box, const btVector3& half) {
  const float margin = std::min(kDefaultMargin, 0.5f * half.minAxis());
  box.btConvexInternalShape::setMargin(margin);
  box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

// A capsule's margin is its radius; its dimensions are the radius across and the half height of
// the straight part along its axis.
void resizeCapsule(btCapsuleShape& capsule, float radius, float halfHeight) {
  btVector3 dimensions(radius, radius, radius);
  dimensions[capsule.getUpAxis()] = halfHeight;
  capsule.setImplicitShapeDimensions(dimensions);
  capsule.btConvexInternalShape::setMargin(radius);
}

std::unique_ptr<btConvexShape> makeShape(const ColliderShape& desc) {
  switch (desc.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(1.0f);
    case ColliderShape::Kind::Capsule:
      if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(1.0f, 1.0f);
      if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(1.0f, 1.0f);
      return std::make_unique<btCapsuleShape>(1.0f, 1.0f);
    case ColliderShape::Kind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      for (const glm::vec3& p : desc.points) hull->addPoint(toBt(p), false);
      hull->recalcLocalAabb();
      // Interior vertices only slow down every support query.
      hull->optimizeConvexHull();
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(1.0f);
}

}  // namespace

ColliderGeometry::ColliderGeometry(const ColliderShape& shape)
    : desc_(shape), shape_(makeShape(shape)) {
  desc_.points = std::vector<glm::vec3>();  // the hull keeps its own copy
  setScale(glm::vec3(1.0f));
}

ColliderGeometry::~ColliderGeometry() = default;

bool ColliderGeometry::fitsInPlace(const ColliderShape& shape) const {
  return shape.kind == desc_.kind && shape.kind != ColliderShape::Kind::ConvexHull &&
         (shape.kind != ColliderShape::Kind::Capsule || shape.axis == desc_.axis);
}

void ColliderGeometry::assign(const ColliderShape& shape) {
  if (!fitsInPlace(shape)) shape_ = makeShape(shape);
  desc_ = shape;
  desc_.points = std::vector<glm::vec3>();  // the hull keeps its own copy
  setScale(scale_);
}

void ColliderGeometry::setScale(glm::vec3 scale) {
  scale_ = scale;
  const glm::vec3 s = glm::max(glm::abs(scale), glm::vec3(kMinExtent));
  switch (desc_.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(0.5f * desc_.size * s, glm::vec3(kMinExtent));
      resizeBox(static_cast<btBoxShape&>(*shape_), toBt(half));
      break;
    }
    case ColliderShape::Kind::Sphere: {
      const float radius = std::max(desc_.radius * std::max({s.x, s.y, s.z}), kMinExtent);
      static_cast<btSphereShape&>(*shape_).setUnscaledRadius(radius);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = desc_.axis;
      const float crossScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::max(desc_.radius * crossScale, kMinExtent);
      const float straight = std::max(desc_.height * s[axis] - 2.0f * radius, 0.0f);
      resizeCapsule(static_cast<btCapsuleShape&>(*shape_), radius, 0.5f * straight);
      break;
    }
    case ColliderShape::Kind::ConvexHull:
      shape_->setLocalScaling(toBt(s));
      break;
  }
}

btVector3 ColliderGeometry::centerOffset() const {
  return toBt(desc_.center * scale_);
}

}  // namespace kv::physics
