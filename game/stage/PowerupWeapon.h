#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The weapon upgrade: added to the ship, it raises the primary weapon by one level (where the
// weapon has a higher one) and removes itself.
class PowerupWeapon : public kv::Behaviour {
  KV_BEHAVIOUR(PowerupWeapon)

 private:
  void start() override;
};

}  // namespace game
