#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks a boss shot or a missile as enemy fire made for one flight (not taken from a pool).
class EnemyShotBehaviour : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyShotBehaviour)
};

}  // namespace game
