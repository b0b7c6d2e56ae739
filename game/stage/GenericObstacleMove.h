#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;

// Carries a placed object towards the ship with the stage: along -x at a fraction of the
// flight speed. Slower drifters catch up while the ship boosts or bursts, when everything
// moves at the full flight speed.
class GenericObstacleMove : public kv::Behaviour {
  KV_BEHAVIOUR(GenericObstacleMove)
 public:
  kv::Ref<PlayerController> pc;
  float SpeedModifier = 1.0f;
  float SpeedModifierOriginal = 1.0f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(SpeedModifier); }

 private:
  void start() override;
  void update() override;
};

}  // namespace game
