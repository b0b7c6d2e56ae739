#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace kv {

// Draws its object's MeshFilter mesh: submesh i with material i (a submesh without a material
// is not drawn).
class MeshRenderer : public Renderer {
  KV_COMPONENT(MeshRenderer)
 public:
  static void describe(FieldList& fields) { Renderer::describe(fields); }

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;

 private:
  const render::Mesh* filterMesh() const;

  // The filter is found once and kept; a handle, since it may be removed on its own.
  mutable Ref<MeshFilter> filter_;
  // Bounds of the last model and mesh, kept while neither changes.
  mutable Mat4 boundsModel_{0.0f};
  mutable std::uint64_t boundsMesh_ = 0;
  mutable std::uint64_t boundsRevision_ = 0;
  mutable render::Aabb bounds_;
};

}  // namespace kv
