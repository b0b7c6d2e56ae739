#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace kv::render {

// Collects flat-shaded triangles (every face gets its own vertices and its own normal, which
// gives the faceted low-poly look) and parts of other meshes, each tagged with the material
// index it is drawn with. build() groups the triangles into one submesh per material index.
class MeshBuilder {
 public:
  // Material index given to the triangles added from now on.
  void setMaterial(uint32_t materialIndex) { material_ = materialIndex; }

  // Corners in order; the face points along cross(b - a, c - a). Degenerate triangles (points on
  // a lathe's axis, zero-length profile edges) are dropped so no face has an undefined normal.
  void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA,
                const glm::vec2& uvB, const glm::vec2& uvC);
  // Corners in order around the face: triangles (a, b, c) and (a, c, d).
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC, const glm::vec2& uvD);

  // Adds every triangle of `part` moved by `transform`, all with `materialIndex`; normals are
  // carried by the inverse transpose so non-uniform scale keeps them perpendicular.
  void append(const MeshData& part, const glm::mat4& transform, uint32_t materialIndex);

  bool empty() const { return triangles_.empty(); }
  MeshData build() const;
  void clear() { triangles_.clear(); }

 private:
  struct Corner {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
  };
  struct Triangle {
    Corner corners[3];
    uint32_t material;
  };
  std::vector<Triangle> triangles_;
  uint32_t material_ = 0;
};

}  // namespace kv::render
