#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace kv {

class Transform;

// One mesh made of parts that each follow a transform of their own: submesh i of `mesh` holds
// part i in the space of bones[i] and is drawn where that bone is now. Part i uses material i,
// or the last material when there are fewer (one material for all parts is the usual case).
// A part whose bone is gone is not drawn. The game's mesh merger builds these from an object's
// child meshes so the parts keep moving with their children.
//
// Each part is its own instance of its submesh, so a merged mesh shared by many objects still
// draws in one batch per part and material.
class SkinnedMeshRenderer : public Renderer {
  KV_COMPONENT(SkinnedMeshRenderer)
 public:
  static void describe(FieldList& fields);

  void setParts(std::shared_ptr<const render::Mesh> mesh, std::span<Transform* const> bones);
  const render::Mesh* mesh() const { return mesh_.get(); }
  const std::vector<Ref<SceneObject>>& bones() const { return bones_; }

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;

 private:
  // Box of each submesh in its bone's space, kept for the mesh it was made from.
  void measureParts() const;

  std::shared_ptr<const render::Mesh> mesh_;
  std::vector<Ref<SceneObject>> bones_;
  mutable std::vector<render::Aabb> partBounds_;
  mutable std::uint64_t measuredMesh_ = 0;
  mutable std::uint64_t measuredRevision_ = 0;
};

}  // namespace kv
