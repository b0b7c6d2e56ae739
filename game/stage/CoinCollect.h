#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A coin: the ship (or its shield) collects it by flying within 2 units of it. A collected
// coin counts once, plays its sound, spins fast, rises and shrinks for a second, and then
// switches itself off, back to its pool, at the height it had before.
class CoinCollect : public kv::Behaviour {
  KV_BEHAVIOUR(CoinCollect)
 public:
  bool isCollected = false;

  static void describe(kv::FieldList& fields);

  void DisableCoin();

 private:
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void collect();
  void setSpinSpeed(float speed);

  float heightBeforeCollection_ = 0.0f;
};

}  // namespace game
