#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/InlineFunction.h"

namespace game {

// Holds the place of the boss spawner on "Boss Spawn Point" until the game has bosses: a boss
// fight asked of it ends at once, as if the boss had been destroyed the moment it arrived, so
// that runs go on from section to section.
class BossStandIn : public kv::Behaviour {
  KV_BEHAVIOUR(BossStandIn)
 public:
  void CreateBoss(kv::InlineFunction<void()> onBossDeath);
};

}  // namespace game
