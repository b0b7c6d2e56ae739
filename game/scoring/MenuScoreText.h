#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The menu's best score: "HighScore" as a whole number, flashing.
class MenuScoreText : public kv::Behaviour {
  KV_BEHAVIOUR(MenuScoreText)

 private:
  void start() override;
};

}  // namespace game
