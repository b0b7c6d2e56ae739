#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The strength of the equipped engine's boost. On an engine template it also gives the player
// ship the engine's flame look when a copy of the template is made.
class EngineEquip : public kv::Behaviour {
  KV_BEHAVIOUR(EngineEquip)
 public:
  float BoostMultiplier = 3.0f;
  float BoostDrainRate = 0.003f;

  static void describe(kv::FieldList& fields);

 private:
  void awake() override;
};

}  // namespace game
