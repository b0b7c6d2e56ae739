#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Aabb.h"
#include "engine/render/CameraView.h"

namespace kv::render {

// The six planes of a camera's view volume, for visibility tests that any backend (or none)
// can run: the became-visible events come from here in headless runs too.
class Frustum {
 public:
  // From a world-to-clip matrix (OpenGL clip space, -w <= x, y, z <= w).
  explicit Frustum(const glm::mat4& viewProjection);
  // `aspect` is the viewport's width / height.
  static Frustum ofCamera(const CameraView& camera, float aspect);

  // True when any part of the box may be inside; boxes straddling a plane count as inside.
  bool intersects(const Aabb& box) const;
  bool contains(const glm::vec3& point) const;

 private:
  // ax + by + cz + d >= 0 inside, (a, b, c) of unit length.
  std::array<glm::vec4, 6> planes_;
};

}  // namespace kv::render
