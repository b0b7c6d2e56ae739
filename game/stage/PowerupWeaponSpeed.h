#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The fire-rate upgrade: added to the ship, it takes PowerupSpeed seconds off the reload time
// of both inner guns, unless the left one would fall below its minReloadTime. It stays on the
// ship, doing nothing more; upgrades stack.
class PowerupWeaponSpeed : public kv::Behaviour {
  KV_BEHAVIOUR(PowerupWeaponSpeed)
 public:
  float PowerupSpeed = 0.0125f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(PowerupSpeed); }

 private:
  void start() override;
};

}  // namespace game
