#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Switches a wall piece off (back to the wall pool) once it has passed behind the ship and its
// first child, the visible wall, is out of view. Checked every 5 s.
class WallDestroy : public kv::Behaviour {
  KV_BEHAVIOUR(WallDestroy)
 public:
  static constexpr float kCheckSeconds = 5.0f;
  static constexpr float kBehindShipX = -10.0f;

 private:
  void start() override;
  void checkPassed();
};

}  // namespace game
