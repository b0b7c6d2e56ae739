#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace game {

// Chooses a shot's look from the graphics setting when it is created: the high-quality
// material (glowing, blended) with "GraphicsSetting" 1, the plain one otherwise.
class BulletMaterial : public kv::Behaviour {
  KV_BEHAVIOUR(BulletMaterial)
 public:
  kv::render::Material HQMaterial;
  kv::render::Material LQMaterial;

  static void describe(kv::FieldList& fields);

 private:
  void awake() override;
};

}  // namespace game
