#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/render/Aabb.h"

namespace kv::render {

// A range of a mesh's index list drawn with one material (the mesh renderer's material at the
// same position).
struct Submesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Vertex and index arrays of a mesh. Triangles are wound so that cross(b - a, c - a) points
// out of the shape.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  std::vector<Submesh> submeshes;  // empty means one submesh over all indices
};

// Geometry shared by any number of renderers. Every mesh gets a process-unique id, and every
// change of its data a new revision, so a backend can cache GPU buffers by id and notice edits
// without the mesh knowing about any backend.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, std::string name = {});

  // Replaces the geometry. Arrays of the wrong length or indices past the vertex count are
  // rejected with an error (the mesh keeps its previous data) rather than handed to a GPU.
  bool assign(MeshData data);
  // The same, trading buffers: on success `data` holds the previous geometry, so a caller that
  // rebuilds a mesh often refills the same arrays instead of allocating new ones.
  bool swapData(MeshData& data);

  const std::string& name() const { return name_; }
  uint64_t id() const { return id_; }
  uint64_t revision() const { return revision_; }
  const MeshData& data() const { return data_; }
  const Aabb& bounds() const { return bounds_; }
  size_t vertexCount() const { return data_.positions.size(); }
  size_t submeshCount() const { return data_.submeshes.size(); }
  const Submesh& submesh(size_t index) const { return data_.submeshes[index]; }

  // Bounds of the mesh drawn under `model`.
  Aabb worldBounds(const glm::mat4& model) const { return bounds_.transformed(model); }

 private:
  std::string name_;
  uint64_t id_ = nextId();
  uint64_t revision_ = 0;
  MeshData data_;
  Aabb bounds_;

  static uint64_t nextId();
};

}  // namespace kv::render
