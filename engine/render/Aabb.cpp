#include "engine/render/Aabb.h"

#include <glm/common.hpp>

namespace kv::render {

void Aabb::grow(const glm::vec3& point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void Aabb::grow(const Aabb& other) {
  if (other.empty()) return;
  grow(other.min);
  grow(other.max);
}

bool Aabb::contains(const glm::vec3& point) const {
  return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
         point.y <= max.y && point.z <= max.z;
}

Aabb Aabb::transformed(const glm::mat4& transform) const {
  if (empty()) return {};
  // Centre/extents form: the new half-extents are |M| applied to the old ones, which is exact
  // for the box of the eight transformed corners and needs no corner loop.
  const glm::vec3 c = glm::vec3(transform * glm::vec4(center(), 1.0f));
  const glm::vec3 e = extents();
  glm::vec3 out{0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out[row] += glm::abs(transform[col][row]) * e[col];
  }
  return fromCenterExtents(c, out);
}

}  // namespace kv::render
