/*
 * Builds shape descriptions and checks whether they are usable. The factories set only the fields
 * their kind needs, leave the rest at their defaults and accept any values; problem() is the
 * separate step that finds bad ones.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>
#include <utility>

namespace kv {
namespace {

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

ColliderShape ColliderShape::box(glm::vec3 center, glm::vec3 size) {
  ColliderShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  shape.size = size;
  return shape;
}

ColliderShape ColliderShape::sphere(glm::vec3 center, float radius) {
  ColliderShape shape;
  shape.kind = Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

ColliderShape ColliderShape::capsule(glm::vec3 center, float radius, float height, int axis) {
  ColliderShape shape;
  shape.kind = Kind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  shape.axis = axis;
  return shape;
}

ColliderShape ColliderShape::convexHull(std::vector<glm::vec3> points) {
  ColliderShape shape;
  shape.kind = Kind::ConvexHull;
  shape.points = std::move(points);
  return shape;
}

// Returns the first fault found, looking only at the centre and the fields of the current kind, so
// a stray radius on a box does not matter.
std::string ColliderShape::problem() const {
  if (!finite(center)) return "centre is not finite";
  switch (kind) {
    case Kind::Box:
      // NaN compares false with everything, so the sign tests alone would let it through. Zero
      // passes: a flat box of (1, 0, 1) is accepted.
      if (!finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        return "box size must be finite and not negative";
      }
      return {};
    case Kind::Sphere:
      if (!std::isfinite(radius) || radius < 0.0f) return "sphere radius must be finite and >= 0";
      return {};
    case Kind::Capsule:
      if (!std::isfinite(radius) || radius < 0.0f) return "capsule radius must be finite and >= 0";
      if (!std::isfinite(height) || height < 0.0f) return "capsule height must be finite and >= 0";
      if (axis < 0 || axis > 2) return "capsule axis must be 0, 1 or 2";
      return {};
    case Kind::ConvexHull:
      if (points.empty()) return "convex hull has no points";
      for (const glm::vec3& p : points) {
        if (!finite(p)) return "convex hull has a point that is not finite";
      }
      return {};
  }
  // Reached only if `kind` holds a value outside the enum.
  return "unknown shape kind";
}

}  // namespace kv
