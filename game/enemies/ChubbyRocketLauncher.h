#pragma once

#include "game/enemies/TwinRocketCarrier.h"

namespace game {

// Twin rockets launched from the top of their carrier at the ship, with a whoosh.
class ChubbyRocketLauncher : public TwinRocketCarrier {
  KV_BEHAVIOUR(ChubbyRocketLauncher)
 public:
  static constexpr const char* kLaunchSound = "Sounds/RocketLaunch2";
  static constexpr float kLaunchVolume = 0.25f;

  ChubbyRocketLauncher() : TwinRocketCarrier(true) {}

 private:
  void placeMissile(kv::SceneObject& missile, const kv::Transform& rocket) const override;
  bool marksMissile() const override { return true; }
  void launched() override;
};

}  // namespace game
