#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Turns a turret towards the player ship while the ship is more than 3 units behind it;
// closer than that, or once the ship has passed, it turns to face along negative x.
class FacePlayer : public kv::Behaviour {
  KV_BEHAVIOUR(FacePlayer)
 public:
  kv::Ref<kv::SceneObject> player;
  kv::Vec3 _dir{0.0f};
  float turnSpeed = 5.0f;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void update() override;
};

}  // namespace game
