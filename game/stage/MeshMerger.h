#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderFieldCodecs.h"

namespace game {

// Draws a composite object's meshes as one: at start the meshes of `meshFilters` (none listed:
// every mesh of the object and its children) become the parts of one mesh on a skinned mesh
// renderer added to the object, each part following its own transform, and the parts' own
// renderers are switched off. With `material` given (one entry) every part is drawn in it;
// without, each part keeps its own material and parts of equal materials draw together. Copies
// of one template share their merged mesh, so they draw in one batch per material as well.
class MeshMerger : public kv::Behaviour {
  KV_BEHAVIOUR(MeshMerger)
 public:
  std::vector<kv::Ref<kv::MeshFilter>> meshFilters;
  // At most one: the material of the whole.
  kv::render::MaterialList material;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(meshFilters).KV_FIELD(material); }
  static void resetStatics();

  void Merge();

 private:
  void start() override { Merge(); }

  bool merged_ = false;
};

}  // namespace game
