/*
 * Passes weaponLevel + 1 to the WeaponController beside it, if there is one, and removes itself
 * either way.
 */
#include "game/stage/PowerupWeapon.h"

#include "engine/core/World.h"
#include "game/run/WeaponController.h"

namespace game {

void PowerupWeapon::start() {
  if (auto* weapons = getComponent<WeaponController>()) {
    weapons->SetWeaponLevel(weapons->weaponLevel + 1);
  }
  world().destroy(this);
}

}  // namespace game
