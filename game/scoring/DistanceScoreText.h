#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// The menu's longest run: "DistanceHighScore" with one decimal and " space miles", flashing.
class DistanceScoreText : public kv::Behaviour {
  KV_BEHAVIOUR(DistanceScoreText)
 public:
  static std::string label(float distance);

 private:
  void start() override;
};

}  // namespace game
