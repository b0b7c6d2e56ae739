/*
 * Runs the death handler inside CreateBoss(), before that call returns to its caller.
 */
#include "game/enemies/BossStandIn.h"

#include "engine/core/Log.h"

namespace game {

void BossStandIn::CreateBoss(kv::InlineFunction<void()> onBossDeath) {
  kv::log::debug("No boss yet: the boss fight ends at once");
  if (onBossDeath) onBossDeath();
}

}  // namespace game
