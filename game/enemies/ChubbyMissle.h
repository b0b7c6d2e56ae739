#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks a twin-rocket missile.
class ChubbyMissle : public kv::Behaviour {
  KV_BEHAVIOUR(ChubbyMissle)
};

}  // namespace game
