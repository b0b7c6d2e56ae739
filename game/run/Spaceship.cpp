/*
 * Collects the weapon mounts once on waking and passes each fire command to those that still
 * exist; every mount checks its own reload time.
 */
#include "game/run/Spaceship.h"

#include "engine/core/SceneObject.h"
#include "game/run/Weapon.h"

namespace game {

void Spaceship::awake() {
  std::vector<Weapon*> found;
  object().getComponentsInChildren(found, true);
  weapons.assign(found.begin(), found.end());
}

void Spaceship::Fire() {
  for (const kv::Ref<Weapon>& weapon : weapons) {
    if (Weapon* mount = weapon.get()) mount->Fire();
  }
}

}  // namespace game
