/*
 * Collects one part per submesh, gives each a transform and a material index, and hands them to a
 * single skinned renderer. The parts, bones and partLooks lists run in parallel, so an entry's
 * position ties its geometry, transform and material together. Geometry comes from a shared cache
 * keyed by source submeshes, while bones and materials are worked out for each object.
 */
#include "game/stage/MeshMerger.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {
namespace {

// One part of the merged mesh: one submesh of one of the meshes merged.
struct Part {
  const kv::render::Mesh* mesh;
  std::size_t submesh;
  // The source filter's transform, which places the part when it is drawn.
  kv::Transform* bone;
  kv::render::Material look;
};

bool sameLook(const kv::render::Material& a, const kv::render::Material& b) {
  // Compares the material settings that decide whether two parts can share one entry in the
  // material list.
  return a.colour == b.colour && a.emission == b.emission && a.texture == b.texture &&
         a.textureOffset == b.textureOffset && a.textureScale == b.textureScale &&
         a.blend == b.blend && a.lit == b.lit && a.cullBackFaces == b.cullBackFaces;
}

// Merged meshes by the meshes and submeshes they were made of: copies of a template merge the
// same meshes, and sharing the result lets them draw together.
using PartsKey = std::vector<std::pair<std::uint64_t, std::size_t>>;
// Weak pointers let a merged mesh be freed once nothing uses it; its key stays, and the next
// request builds the mesh again.
std::map<PartsKey, std::weak_ptr<const kv::render::Mesh>>& mergedMeshes() {
  static std::map<PartsKey, std::weak_ptr<const kv::render::Mesh>> merged;
  return merged;
}

std::shared_ptr<const kv::render::Mesh> mergedMesh(const std::vector<Part>& parts,
                                                   const std::string& name) {
  PartsKey key;
  // Order matters: the same submeshes listed differently make a different key, because the part
  // order must match the caller's bones.
  for (const Part& part : parts) key.emplace_back(part.mesh->id(), part.submesh);
  std::weak_ptr<const kv::render::Mesh>& cached = mergedMeshes()[key];
  if (auto shared = cached.lock()) return shared;
  kv::render::MeshData data;
  for (const Part& part : parts) {
    const kv::render::MeshData& source = part.mesh->data();
    const kv::render::Submesh& range = source.submeshes[part.submesh];
    const auto first = static_cast<std::uint32_t>(data.indices.size());
    if (range.indexCount == 0) {
      // An empty submesh still takes its place, so later parts keep their index. Skipping ahead
      // also avoids reading a minimum and maximum from an empty range.
      data.submeshes.push_back({first, 0});
      continue;
    }
    // The vertices the submesh uses, once each and in the part's own space: its bone places them.
    const auto [low, high] =
        std::minmax_element(source.indices.begin() + range.firstIndex,
                            source.indices.begin() + range.firstIndex + range.indexCount);
    const auto base = static_cast<std::uint32_t>(data.positions.size());
    // Copies the whole span from the lowest to the highest index used, so an offset alone is
    // enough to renumber the indices.
    for (std::uint32_t v = *low; v <= *high; ++v) {
      data.positions.push_back(source.positions[v]);
      data.normals.push_back(source.normals[v]);
      data.uvs.push_back(source.uvs[v]);
    }
    for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
      // If a submesh uses vertices 10 to 12 and base is 4, they land at 4 to 6, and index 12
      // becomes 4 + 12 - 10 = 6.
      data.indices.push_back(base + source.indices[i] - *low);
    }
    data.submeshes.push_back({first, range.indexCount});
  }
  auto made = std::make_shared<const kv::render::Mesh>(std::move(data), name);
  cached = made;
  return made;
}

}  // namespace

void MeshMerger::resetStatics() {
  mergedMeshes().clear();
}

void MeshMerger::Merge() {
  // A second merge would add another renderer to the object, so an explicit call before start
  // makes the one in start do nothing.
  if (merged_) return;
  merged_ = true;
  std::vector<kv::MeshFilter*> filters;
  if (meshFilters.empty()) {
    object().getComponentsInChildren(filters);
  } else {
    for (const kv::Ref<kv::MeshFilter>& filter : meshFilters) {
      if (filter) filters.push_back(filter.get());
    }
  }
  std::vector<Part> parts;
  for (kv::MeshFilter* filter : filters) {
    const kv::render::Mesh* mesh = filter->mesh();
    auto* renderer = filter->getComponent<kv::MeshRenderer>();
    // A filter without geometry is skipped before its renderer would be switched off.
    if (!mesh || mesh->vertexCount() == 0) continue;
    for (std::size_t s = 0; s < mesh->submeshCount(); ++s) {
      kv::render::Material look;
      if (renderer && !renderer->materials().empty()) {
        // Submeshes beyond the material list take its last entry: with two materials, submesh 2
        // uses material 1. With no materials at all, the default one stands.
        look = renderer->materials()[std::min(s, renderer->materials().size() - 1)];
      }
      parts.push_back({mesh, s, &filter->transform(), look});
    }
    if (renderer) renderer->setEnabled(false);
  }
  if (parts.empty()) return;

  kv::render::MaterialList looks;
  std::vector<std::uint32_t> partLooks;
  std::vector<kv::Transform*> bones;
  for (const Part& part : parts) {
    bones.push_back(part.bone);
    if (!material.empty()) {
      partLooks.push_back(0);
      continue;
    }
    // Finds the first equal material or appends a new one: parts looking A, B, A give the list A,
    // B and the indices 0, 1, 0.
    std::size_t index = 0;
    while (index < looks.size() && !sameLook(looks[index], part.look)) ++index;
    if (index == looks.size()) looks.push_back(part.look);
    partLooks.push_back(static_cast<std::uint32_t>(index));
  }
  // Every index is 0 in this case, so the list must hold exactly one material.
  if (!material.empty()) looks.assign(1, material.front());

  auto* drawn = object().addComponent<kv::SkinnedMeshRenderer>();
  drawn->setMaterials(looks);
  drawn->setParts(mergedMesh(parts, std::string(object().name().view())), bones, partLooks);
}

}  // namespace game
