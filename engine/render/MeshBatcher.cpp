/*
 * Sorts a frame's draw items into instanced batches for one camera. Call prepare once per frame,
 * then build for each camera with the same, unchanged draws, because build looks up the prepared
 * bounds by item index. Each build replaces the batches and matrices of the one before, so they
 * must be used first. The statistics are only added to, never reset here.
 */
#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <tuple>

#include "engine/render/ViewMath.h"

namespace kv::render {
namespace {

bool sameBatch(const MeshBatch& batch, const Mesh* mesh, uint32_t submesh, const Material* material,
               bool mirrored) {
  return batch.mesh == mesh && batch.submesh == submesh && batch.material == material &&
         batch.mirrored == mirrored;
}

}  // namespace

void MeshBatcher::prepare(const RenderFrame& frame) {
  items_.clear();
  for (const DrawItem& item : frame.draws) {
    // Items without a mesh still get a record, which keeps items_ in step with frame.draws. Scale
    // (-1, 1, 1) has determinant -1 and counts as mirrored; (-1, -1, 1) has +1 and does not.
    items_.push_back({item.mesh ? item.mesh->worldBounds(item.model) : Aabb{},
                      glm::determinant(glm::mat3(item.model)) < 0.0f});
  }
}

void MeshBatcher::build(const RenderFrame& frame, const CameraView& camera, const Frustum& frustum,
                        RenderStats& stats) {
  opaqueEntries_.clear();
  alphaEntries_.clear();
  additiveEntries_.clear();
  opaque_.clear();
  alpha_.clear();
  additive_.clear();
  matrices_.clear();

  const glm::vec3 forward = view::forward(camera.rotation);
  for (uint32_t i = 0; i < frame.draws.size(); ++i) {
    const DrawItem& item = frame.draws[i];
    if (!item.mesh || !camera.seesLayer(item.layer)) continue;
    const ItemInfo& info = items_[i];
    if (!frustum.intersects(info.bounds)) {
      ++stats.culledItems;
      continue;
    }
    ++stats.meshItems;
    // Measured along the view direction, not as straight-line distance, from the centre of the
    // whole mesh; all its submeshes share this depth.
    const float depth = glm::dot(info.bounds.center() - camera.position, forward);
    const auto submeshes = static_cast<uint32_t>(item.mesh->submeshCount());
    // Submeshes beyond the item's material count are not drawn.
    for (uint32_t s = 0; s < submeshes && s < item.materialCount; ++s) {
      const Material* material = frame.materials[item.firstMaterial + s];
      if (!material || item.mesh->submesh(s).indexCount == 0) continue;
      const Entry entry{item.mesh, material, s, i, depth, info.mirrored};
      switch (material->blend) {
        case BlendMode::Opaque:
          opaqueEntries_.push_back(entry);
          break;
        case BlendMode::Alpha:
          alphaEntries_.push_back(entry);
          break;
        case BlendMode::Additive:
          additiveEntries_.push_back(entry);
          break;
      }
    }
  }

  // Within a batch, near to far; the item index breaks ties so equal depths keep a stable order.
  auto byBatch = [](const Entry& a, const Entry& b) {
    return std::tuple(a.mesh->id(), a.submesh, a.material, a.mirrored, a.depth, a.item) <
           std::tuple(b.mesh->id(), b.submesh, b.material, b.mirrored, b.depth, b.item);
  };
  std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), byBatch);
  std::sort(additiveEntries_.begin(), additiveEntries_.end(), byBatch);
  // Far to near; the item index breaks ties so equal depths keep a stable order.
  std::sort(alphaEntries_.begin(), alphaEntries_.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
  });
  // All three calls append to the same matrix array, so each batch's firstInstance counts from the
  // start of that array, not of its own list.
  group(opaqueEntries_, frame, opaque_, stats);
  group(alphaEntries_, frame, alpha_, stats);
  group(additiveEntries_, frame, additive_, stats);
  // Opaque batches go front to back by their nearest instance, so that the depth test turns
  // away what lies behind (the backdrop under the stage) before it is shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const MeshBatch& a, const MeshBatch& b) {
    return a.nearestDepth != b.nearestDepth ? a.nearestDepth < b.nearestDepth
                                            : a.firstInstance < b.firstInstance;
  });
}

void MeshBatcher::group(std::vector<Entry>& entries, const RenderFrame& frame,
                        std::vector<MeshBatch>& out, RenderStats& stats) {
  for (const Entry& e : entries) {
    // Only the last batch is compared, so the order of the entries decides what merges. Sorted
    // entries A, A, B give one batch with first instance 0 and count 2, and another with first
    // instance 2 and count 1; A, B, A would give three.
    if (out.empty() || !sameBatch(out.back(), e.mesh, e.submesh, e.material, e.mirrored)) {
      out.push_back({e.mesh, e.submesh, e.material, static_cast<uint32_t>(matrices_.size()), 0,
                     e.mirrored, e.depth});
    }
    matrices_.push_back(frame.draws[e.item].model);
    ++out.back().instanceCount;
    ++stats.instances;
    // Added once per instance, so a 12-triangle submesh drawn 10 times counts 120.
    stats.triangles += e.mesh->submesh(e.submesh).indexCount / 3;
  }
}

}  // namespace kv::render
