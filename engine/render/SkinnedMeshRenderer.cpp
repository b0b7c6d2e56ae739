#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"

namespace kv {

void SkinnedMeshRenderer::describe(FieldList& fields) {
  Renderer::describe(fields);
  fields.add<&SkinnedMeshRenderer::mesh_>("mesh").add<&SkinnedMeshRenderer::bones_>("bones");
}

void SkinnedMeshRenderer::setParts(std::shared_ptr<const render::Mesh> mesh,
                                   std::span<Transform* const> bones) {
  mesh_ = std::move(mesh);
  bones_.clear();
  for (Transform* bone : bones) bones_.emplace_back(bone ? &bone->object() : nullptr);
}

void SkinnedMeshRenderer::measureParts() const {
  if (!mesh_ || (measuredMesh_ == mesh_->id() && measuredRevision_ == mesh_->revision())) return;
  measuredMesh_ = mesh_->id();
  measuredRevision_ = mesh_->revision();
  const render::MeshData& data = mesh_->data();
  partBounds_.assign(mesh_->submeshCount(), render::Aabb{});
  for (std::size_t s = 0; s < mesh_->submeshCount(); ++s) {
    const render::Submesh& part = mesh_->submesh(s);
    for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
      partBounds_[s].grow(data.positions[data.indices[i]]);
    }
  }
}

bool SkinnedMeshRenderer::computeBounds(const Mat4&, render::Aabb& out) const {
  if (!mesh_) return false;
  measureParts();
  out = {};
  const std::size_t parts = std::min(partBounds_.size(), bones_.size());
  for (std::size_t i = 0; i < parts; ++i) {
    const SceneObject* bone = bones_[i].get();
    if (!bone || partBounds_[i].empty()) continue;
    out.grow(partBounds_[i].transformed(bone->transform().localToWorld()));
  }
  return !out.empty();
}

void SkinnedMeshRenderer::draw(FrameBuilder& builder) {
  if (!mesh_ || materials().empty()) return;
  const std::size_t parts = std::min(mesh_->submeshCount(), bones_.size());
  const auto layer = static_cast<std::uint32_t>(object().layer());
  for (std::size_t i = 0; i < parts; ++i) {
    const SceneObject* bone = bones_[i].get();
    if (!bone) continue;
    const std::size_t material = std::min(i, materials().size() - 1);
    builder.frame().addMesh(*mesh_, builder.sharedMaterialFor(*this, i, material),
                            bone->transform().localToWorld(), layer);
  }
}

}  // namespace kv
