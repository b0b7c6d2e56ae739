#pragma once

#include "game/enemies/TwinRocketCarrier.h"

namespace game {

// Twin rockets that leave from the rockets themselves, straight left by default.
class ChubbyCatbot : public TwinRocketCarrier {
  KV_BEHAVIOUR(ChubbyCatbot)
 public:
  ChubbyCatbot() : TwinRocketCarrier(false) {}

 private:
  void placeMissile(kv::SceneObject& missile, const kv::Transform& rocket) const override;
  bool marksMissile() const override { return !aimAtPlayer; }
};

}  // namespace game
