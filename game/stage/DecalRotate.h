#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Lays a decal flat on the ground, however the spawner or its parent turned it: each time it
// is switched on its world rotation becomes 90 degrees about x.
class DecalRotate : public kv::Behaviour {
  KV_BEHAVIOUR(DecalRotate)

 private:
  void onEnable() override;
};

}  // namespace game
