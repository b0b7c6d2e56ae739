#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFieldCodecs.h"

namespace kv {

// The mesh of its object, for the object's MeshRenderer (and a MeshCollider) to use. In data,
// `mesh` is a mesh file name or an inline {"parts": [...]} (see MeshDescription); equal
// descriptions share one mesh.
class MeshFilter : public Component {
  KV_COMPONENT(MeshFilter)
 public:
  static void describe(FieldList& fields) { fields.add<&MeshFilter::mesh_>("mesh"); }

  const render::Mesh* mesh() const { return mesh_.get(); }
  const std::shared_ptr<const render::Mesh>& sharedMesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const render::Mesh> mesh) { mesh_ = std::move(mesh); }
  // A mesh file by name (assets/Meshes/<name>.json); a name that cannot be loaded is logged
  // and leaves no mesh.
  void setMesh(std::string_view name);

 private:
  std::shared_ptr<const render::Mesh> mesh_;
};

}  // namespace kv
