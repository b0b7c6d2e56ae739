#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks a member of a baby formation: it dies from any hit, scores little and drops nothing.
// The marker lasts one use; it removes itself when the enemy is switched off, so the pooled
// copy is an ordinary enemy the next time.
class EnemyBaby : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyBaby)
 private:
  void onDisable() override;
};

}  // namespace game
