#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/ViewMath.h"

namespace kv::render {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each clip-space bound (x >= -w, x <= w, ...) is a plane in world space made of the rows of
  // the matrix.
  const glm::mat4 m = glm::transpose(viewProjection);
  planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

Frustum Frustum::ofCamera(const CameraView& camera, float aspect) {
  return Frustum(view::viewProjection(camera, aspect));
}

bool Frustum::intersects(const Aabb& box) const {
  if (box.empty()) return false;
  const glm::vec3 c = box.center();
  const glm::vec3 e = box.extents();
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    const float reach = glm::dot(glm::abs(n), e);
    if (glm::dot(n, c) + p.w < -reach) return false;
  }
  return true;
}

bool Frustum::contains(const glm::vec3& point) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace kv::render
