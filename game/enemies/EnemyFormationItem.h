#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks an enemy as a member of a formation for one use; the enemy removes it when it is
// switched off.
class EnemyFormationItem : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyFormationItem)
};

}  // namespace game
