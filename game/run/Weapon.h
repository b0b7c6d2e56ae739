#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// One weapon mount of a ship: fires a copy of its shot template whenever it is asked to and its
// reload time has passed. A mount without a shot never fires.
class Weapon : public kv::Behaviour {
  KV_BEHAVIOUR(Weapon)
 public:
  kv::TemplateRef shot;
  float reloadTime = 1.0f;
  float minReloadTime = 0.05f;
  float timeSinceLastFire = 0.0f;

  static void describe(kv::FieldList& fields);

  // Fires once if loaded and reloaded; extra calls in between are harmless.
  void Fire();

 private:
  void update() override;
};

}  // namespace game
