#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On an aimed enemy shot: while the ship boosts or flies the speed powerup, the shot is swept
// out of the way towards negative x at 30 units per second on top of its own flight.
class EnemyBulletSpeed : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyBulletSpeed)
 public:
  kv::Ref<kv::SceneObject> player;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void update() override;
};

}  // namespace game
