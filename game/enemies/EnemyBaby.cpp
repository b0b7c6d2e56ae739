/*
 * Tints the enemy it sits on while enabled; disabling restores the colours, then destroys this
 * component alone.
 */
#include "game/enemies/EnemyBaby.h"

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemyBaby::onEnable() {
  if (auto* enemy = getComponent<Enemy>()) enemy->PaintInFamily(kFamily);
}

void EnemyBaby::onDisable() {
  if (auto* enemy = getComponent<Enemy>()) enemy->RestoreMaterial();
  world().destroy(this);
}

}  // namespace game
