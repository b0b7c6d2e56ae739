#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace kv {

class Transform;

// One mesh made of parts that each follow a transform of their own: submesh i of `mesh` holds
// part i in the space of bones[i]. Part i uses material partMaterials[i] (without that list:
// material i, or the last material when there are fewer). The game's mesh merger builds these
// from an object's child meshes so the parts keep moving with their children.
//
// It draws as one mesh with one submesh per material: the parts are baked into the object's
// space, parts of a material together, and baked again only when a part has moved against the
// object. Objects whose parts stand as the same ones of another do (copies of one template)
// share one baked mesh, so they also draw in one batch per material. A part whose bone is gone
// is left out.
class SkinnedMeshRenderer : public Renderer {
  KV_COMPONENT(SkinnedMeshRenderer)
 public:
  SkinnedMeshRenderer() = default;
  // A copy draws the same parts on its own bones; it bakes for itself.
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
      : Renderer(other),
        mesh_(other.mesh_),
        bones_(other.bones_),
        partMaterials_(other.partMaterials_) {}

  static void describe(FieldList& fields);

  void setParts(std::shared_ptr<const render::Mesh> mesh, std::span<Transform* const> bones,
                std::span<const std::uint32_t> partMaterials = {});
  const render::Mesh* mesh() const { return mesh_.get(); }
  const std::vector<Ref<SceneObject>>& bones() const { return bones_; }
  // What is drawn: the parts as they stand now, in the object's space (null before the first
  // draw or bounds check).
  const render::Mesh* bakedMesh() const { return baked_.get(); }

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;

 private:
  std::uint32_t partMaterial(std::size_t part) const;
  // Each part's pose in the object's space; true when it differs from the baked one.
  bool measurePoses(const Mat4& model) const;
  void bake() const;

  std::shared_ptr<const render::Mesh> mesh_;
  std::vector<Ref<SceneObject>> bones_;
  std::vector<std::uint32_t> partMaterials_;
  // Baking state, refreshed from bounds checks and draws alike.
  mutable std::vector<Mat4> poses_;
  mutable std::vector<Mat4> bakedPoses_;
  mutable std::shared_ptr<const render::Mesh> baked_;
  // Parts seen moving: the baked mesh is this renderer's own and is rebuilt in place.
  mutable std::shared_ptr<render::Mesh> ownBaked_;
  mutable render::MeshData scratch_;
  mutable std::uint64_t bakedFrom_ = 0;
  mutable std::uint64_t bakedRevision_ = 0;
  mutable std::size_t bakedMaterials_ = 0;
};

}  // namespace kv
