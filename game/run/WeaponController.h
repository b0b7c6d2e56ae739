#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/store/StoreMeta.h"

namespace game {

// Loads the equipped primary and secondary weapons into the ship's mounts at the start of a
// run, and changes the primary weapon's level during it.
class WeaponController : public kv::Behaviour {
  KV_BEHAVIOUR(WeaponController)
 public:
  int weaponLevel = 0;
  StoreMeta::WeaponType weaponType = StoreMeta::WeaponType::Bullet;

  static void describe(kv::FieldList& fields);

  // Puts the primary shot of the current type and `level` (or the nearest lower level that
  // exists) into the inner left mount.
  void SetWeaponLevel(int level);

 private:
  void start() override;
  class Weapon* mount(const char* name) const;

  // Kept between level changes (powerups change it in play).
  std::vector<kv::SceneObject*> primaries_;
};

}  // namespace game
