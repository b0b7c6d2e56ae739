/*
 * Checks geometry before accepting it, then derives the bounds and raises the revision. Both ways
 * of replacing data end in swapData, so the checks hold for each.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace kv::render {
namespace {

std::string validationError(const MeshData& data) {
  const size_t vertexCount = data.positions.size();
  if (data.normals.size() != vertexCount) return "normal count differs from vertex count";
  if (data.uvs.size() != vertexCount) return "uv count differs from vertex count";
  if (data.indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t index : data.indices) {
    if (index >= vertexCount) return "index " + std::to_string(index) + " is past the vertices";
  }
  for (const Submesh& part : data.submeshes) {
    // Widening to size_t keeps the sum from wrapping around in 32 bits and passing as a small
    // number.
    if (part.firstIndex % 3 != 0 || part.indexCount % 3 != 0 ||
        size_t{part.firstIndex} + part.indexCount > data.indices.size()) {
      return "submesh range is outside the index list";
    }
  }
  return {};
}

}  // namespace

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)) {
  assign(std::move(data));
}

uint64_t Mesh::nextId() {
  // Atomic, so meshes created on different threads still draw different ids; the first is 1.
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

bool Mesh::assign(MeshData data) {
  return swapData(data);
}

bool Mesh::swapData(MeshData& data) {
  if (std::string problem = validationError(data); !problem.empty()) {
    log::error("mesh '" + name_ + "': " + problem + "; geometry left unchanged");
    return false;
  }
  if (data.submeshes.empty()) {
    data.submeshes.push_back({0, static_cast<uint32_t>(data.indices.size())});
  }
  // The caller receives the old submesh list too, and must clear or rewrite it before refilling
  // the arrays, or the old ranges apply to the new indices.
  std::swap(data_, data);
  bounds_ = {};
  for (const glm::vec3& p : data_.positions) bounds_.grow(p);
  ++revision_;
  return true;
}

}  // namespace kv::render
