#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Turns a model's rotor (Armature/Base/Rotor) towards the player ship while the ship is still
// more than 3 units behind it, and to a fixed point low behind the ship once it has come
// closer or passed. It freezes while the ship is dying.
class NootNoot : public kv::Behaviour {
  KV_BEHAVIOUR(NootNoot)
 public:
  static constexpr float kTrackAhead = 3.0f;

  kv::Ref<kv::SceneObject> player;

 private:
  void start() override;
  void update() override;
};

}  // namespace game
