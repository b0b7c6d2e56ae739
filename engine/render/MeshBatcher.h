#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/render/Aabb.h"
#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"

namespace kv::render {

// Instances of one submesh with one material, drawn with one instanced call; their model
// matrices are instanceMatrices()[firstInstance .. + instanceCount).
struct MeshBatch {
  const Mesh* mesh = nullptr;
  uint32_t submesh = 0;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  // Model matrices with a negative determinant (negative scale) turn the winding around, so
  // they are batched apart and drawn with the opposite front face.
  bool mirrored = false;
  // Distance along the camera's view of the first instance's centre (opaque and additive
  // batches hold their instances near to far, so that is the nearest).
  float nearestDepth = 0.0f;
};

// Turns a frame's draw items into as few draws as the materials allow: culled per camera by
// layer and frustum, then grouped by mesh, submesh and material. Opaque and additive batches
// are grouped regardless of position (instances near to far inside each), and opaque batches
// are drawn front to back; alpha-blended ones are sorted far to near and only neighbours in
// that order are merged. Backend-neutral: the null backend can run it for stats.
class MeshBatcher {
 public:
  // World bounds (and handedness) of every draw item, computed once per frame for all cameras.
  void prepare(const RenderFrame& frame);
  void build(const RenderFrame& frame, const CameraView& camera, const Frustum& frustum,
             RenderStats& stats);

  const std::vector<MeshBatch>& opaque() const { return opaque_; }
  const std::vector<MeshBatch>& alpha() const { return alpha_; }
  const std::vector<MeshBatch>& additive() const { return additive_; }
  const std::vector<glm::mat4>& instanceMatrices() const { return matrices_; }

 private:
  struct Entry {
    const Mesh* mesh;
    const Material* material;
    uint32_t submesh;
    uint32_t item;
    float depth;
    bool mirrored;
  };
  void group(std::vector<Entry>& entries, const RenderFrame& frame, std::vector<MeshBatch>& out,
             RenderStats& stats);

  struct ItemInfo {
    Aabb bounds;
    bool mirrored;
  };
  std::vector<ItemInfo> items_;
  std::vector<Entry> opaqueEntries_, alphaEntries_, additiveEntries_;
  std::vector<MeshBatch> opaque_, alpha_, additive_;
  std::vector<glm::mat4> matrices_;
};

}  // namespace kv::render
