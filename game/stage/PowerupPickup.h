#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"

namespace game {

// A powerup floating along the stage. When the ship or its shield comes within 2 units it adds
// the behaviour its template names to the ship and is gone a tenth of a second later; a shield
// or a speed burst the ship already has is not given twice, and that pickup stays, inert.
class PowerupPickup : public kv::Behaviour {
  KV_BEHAVIOUR(PowerupPickup)
 public:
  // "PowerupSpeed", "PowerupInvincible", "PowerupWeapon" or "PowerupWeaponSpeed".
  kv::Name PowerupScript{"PowerupSpeed"};
  // Touched: the pickup no longer reacts.
  bool ignoreCollision = false;

  static void describe(kv::FieldList& fields);

 private:
  void update() override;
  bool isTouched() const;
  // The ship has a shield or a burst going and this pickup would give it a second one.
  bool wouldRepeat(const kv::SceneObject& ship) const;
  void playPickupSound(kv::SceneObject& ship);
};

}  // namespace game
