#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Flies a player shot along its own right-hand axis. Shots are turned so that this axis points
// where the mount aims.
class ShotBehavior : public kv::Behaviour {
  KV_BEHAVIOUR(ShotBehavior)
 public:
  static constexpr float kSpeed = 30.0f;

 private:
  void update() override;
};

}  // namespace game
