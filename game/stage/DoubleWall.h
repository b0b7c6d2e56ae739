#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Keeps a double wall across the middle of the lane (z = 0), although obstacles are pushed to
// one edge when they are placed.
class DoubleWall : public kv::Behaviour {
  KV_BEHAVIOUR(DoubleWall)
 private:
  void onEnable() override { centre(); }
  void update() override { centre(); }
  void centre();
};

}  // namespace game
