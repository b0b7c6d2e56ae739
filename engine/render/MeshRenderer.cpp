/*
 * Finds the object's mesh through its MeshFilter, works out its world bounds and adds it to the
 * frame; without a filter or a mesh it does neither.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"

namespace kv {

const render::Mesh* MeshRenderer::filterMesh() const {
  MeshFilter* filter = filter_.get();
  // An empty handle starts a new search, so a filter added later is still found.
  if (!filter) {
    filter = getComponent<MeshFilter>();
    filter_ = filter;
  }
  return filter ? filter->mesh() : nullptr;
}

bool MeshRenderer::computeBounds(const Mat4& model, render::Aabb& out) const {
  const render::Mesh* mesh = filterMesh();
  if (!mesh || mesh->vertexCount() == 0) return false;
  // The revision is compared besides the id, so the same mesh with a new revision gets fresh
  // bounds.
  if (boundsMesh_ != mesh->id() || boundsRevision_ != mesh->revision() || boundsModel_ != model) {
    boundsMesh_ = mesh->id();
    boundsRevision_ = mesh->revision();
    boundsModel_ = model;
    bounds_ = mesh->worldBounds(model);
  }
  out = bounds_;
  return true;
}

void MeshRenderer::draw(FrameBuilder& builder) {
  const render::Mesh* mesh = filterMesh();
  if (!mesh) return;
  builder.frame().addMesh(*mesh, builder.sharedMaterials(*this), model(),
                          static_cast<std::uint32_t>(object().layer()));
}

}  // namespace kv
