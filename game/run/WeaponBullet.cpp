#include "game/run/WeaponBullet.h"

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"

namespace game {

void WeaponBullet::hitEnemy(Enemy& enemy) {
  enemy.AddDamage(enemyDamage, true);
  // Destruction waits for the end of the frame, so every enemy in the box is hit this frame.
  world().destroy(&object());
}

void WeaponBullet::hitBarrier() {
  world().destroy(&object(), 0.05f);
}

}  // namespace game
