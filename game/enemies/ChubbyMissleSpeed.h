#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// While the ship is speeding (a boost or the speed powerup) the world rushes past faster, and
// a missile in flight rushes with it: 30 units a second along its own forward axis.
class ChubbyMissleSpeed : public kv::Behaviour {
  KV_BEHAVIOUR(ChubbyMissleSpeed)
 public:
  static constexpr float kRushSpeed = 30.0f;

  kv::Ref<kv::SceneObject> player;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(player); }

 private:
  void start() override;
  void update() override;
};

}  // namespace game
