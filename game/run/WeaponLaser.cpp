/*
 * Keeps a list of the enemies already struck, so overlapping one for several frames damages it
 * once; a barrier removes the laser after a short delay.
 */
#include "game/run/WeaponLaser.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"

namespace game {

void WeaponLaser::hitEnemy(Enemy& enemy) {
  const kv::Ref<kv::SceneObject> target(&enemy.object());
  if (std::find(hitEnemies.begin(), hitEnemies.end(), target) != hitEnemies.end()) return;
  hitEnemies.push_back(target);
  enemy.AddDamage(enemyDamage, true);
}

void WeaponLaser::hitBarrier() {
  world().destroy(&object(), 0.1f);
}

}  // namespace game
