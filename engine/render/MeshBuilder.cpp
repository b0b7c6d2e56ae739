/*
 * Gathers loose triangles, each with its own three corners and a material index, and turns them
 * into one indexed mesh. Triangles come either from corner positions, with a computed face normal,
 * or from an existing mesh carried through a matrix. Both routes append to the same list, and
 * build() reads it without changing it, so more can be added and built again until clear().
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace kv::render {

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  // The cross product is twice the triangle's area long, so the test below drops areas under about
  // 5e-8 and keeps the division away from zero.
  const float lengthSquared = glm::dot(n, n);
  if (lengthSquared <= 1e-14f) return;
  const glm::vec3 normal = n / glm::sqrt(lengthSquared);
  triangles_.push_back({{{a, normal, uvA}, {b, normal, uvB}, {c, normal, uvC}}, material_});
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec2& uvA, const glm::vec2& uvB,
                       const glm::vec2& uvC, const glm::vec2& uvD) {
  triangle(a, b, c, uvA, uvB, uvC);
  triangle(a, c, d, uvA, uvC, uvD);
}

void MeshBuilder::append(const MeshData& part, const glm::mat4& transform, uint32_t materialIndex) {
  // The inverse exists only if the transform flattens no axis; mesh descriptions report a zero
  // scale before getting here.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns faces inside out; swapping two corners keeps them outward.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    Triangle t{};
    t.material = materialIndex;
    for (int k = 0; k < 3; ++k) {
      // One index serves positions, normals and uvs alike, so the part needs all three arrays at
      // the same length.
      const uint32_t v = part.indices[i + static_cast<size_t>(k)];
      t.corners[k].position = glm::vec3(transform * glm::vec4(part.positions[v], 1.0f));
      t.corners[k].normal = glm::normalize(normalMatrix * part.normals[v]);
      t.corners[k].uv = part.uvs[v];
    }
    if (mirrored) std::swap(t.corners[1], t.corners[2]);
    triangles_.push_back(t);
  }
}

MeshData MeshBuilder::build() const {
  MeshData data;
  uint32_t materialCount = 0;
  // Highest index plus one: triangles using only materials 0 and 2 give 3, and submesh 1 comes out
  // with no indices. An empty builder gives 0 and no submeshes.
  for (const Triangle& t : triangles_) materialCount = std::max(materialCount, t.material + 1);
  data.positions.reserve(triangles_.size() * 3);
  data.normals.reserve(triangles_.size() * 3);
  data.uvs.reserve(triangles_.size() * 3);
  data.indices.reserve(triangles_.size() * 3);
  // One submesh per material index, including unused ones, so submesh i always pairs with the
  // renderer's material i.
  for (uint32_t material = 0; material < materialCount; ++material) {
    Submesh part{static_cast<uint32_t>(data.indices.size()), 0};
    for (const Triangle& t : triangles_) {
      if (t.material != material) continue;
      for (const Corner& corner : t.corners) {
        data.indices.push_back(static_cast<uint32_t>(data.positions.size()));
        data.positions.push_back(corner.position);
        data.normals.push_back(corner.normal);
        data.uvs.push_back(corner.uv);
      }
      part.indexCount += 3;
    }
    data.submeshes.push_back(part);
  }
  return data;
}

}  // namespace kv::render
