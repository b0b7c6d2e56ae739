#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace game {

// The shield: while the ship carries it the ship cannot be hit, destroys enemies it touches
// and flashes; a visible shield surrounds it until two seconds before the end.
class PowerupInvincible : public kv::Behaviour {
  KV_BEHAVIOUR(PowerupInvincible)
 public:
  float invincibleTime = 10.0f;
  kv::render::MaterialList originalMaterials;
  std::vector<kv::Color> originalColors;
  kv::Ref<kv::SceneObject> shield;

  static void describe(kv::FieldList& fields);

  // Arms the timers for `seconds` more; arming again adds another pair of timers.
  void EnableInvincibility(float seconds);
  void DisableShield();
  void DisableInvincibility();

 private:
  void start() override;
  void update() override;
  void onDestroy() override;
  kv::Routine Flash();
  void copyShipLook();
  void restoreShip();

  std::vector<kv::RoutineHandle> flashes_;
  bool restored_ = false;
};

}  // namespace game
