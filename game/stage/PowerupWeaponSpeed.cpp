/*
 * On start, finds the two inner guns by the names of their mounts and shortens their reload by one
 * step.
 */
#include "game/stage/PowerupWeaponSpeed.h"

#include "engine/core/SceneObject.h"
#include "game/run/Weapon.h"

namespace game {
namespace {

Weapon* gun(const kv::SceneObject& ship, const char* mount) {
  const kv::Transform* child = ship.transform().find(mount);
  return child ? child->object().getComponent<Weapon>() : nullptr;
}

}  // namespace

void PowerupWeaponSpeed::start() {
  Weapon* left = gun(object(), "Inner Left Weapon");
  Weapon* right = gun(object(), "Inner Right Weapon");
  // The left gun speaks for both.
  if (!left || left->reloadTime - PowerupSpeed < left->minReloadTime) return;
  if (left->reloadTime <= left->minReloadTime) return;
  // From 0.1 with a minimum of 0.08, one step leaves 0.0875; a second would give 0.075 and is
  // refused above.
  left->reloadTime -= PowerupSpeed;
  if (right) right->reloadTime -= PowerupSpeed;
}

}  // namespace game
