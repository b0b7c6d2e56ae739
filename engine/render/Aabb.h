#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace kv::render {

// Axis-aligned box. An empty box (min > max) grows to the first point added, so bounds can be
// accumulated without a separate "has points" flag.
struct Aabb {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};

  static Aabb fromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
    return {center - extents, center + extents};
  }

  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  glm::vec3 size() const { return max - min; }

  void grow(const glm::vec3& point);
  void grow(const Aabb& other);
  bool contains(const glm::vec3& point) const;

  // The smallest axis-aligned box holding this box after `transform` (rotation, scale and
  // translation); used for the world bounds of a mesh under its object's matrix.
  Aabb transformed(const glm::mat4& transform) const;
};

}  // namespace kv::render
