#include "game/enemies/EnemyBaby.h"

#include "engine/core/World.h"

namespace game {

void EnemyBaby::onDisable() {
  world().destroy(this);
}

}  // namespace game
