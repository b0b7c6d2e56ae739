#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A floating score text over a destroyed enemy: it flashes white, cyan and yellow for as long
// as it is shown.
class ScoreText : public kv::Behaviour {
  KV_BEHAVIOUR(ScoreText)
 private:
  void onEnable() override;
  void onDisable() override;

  kv::RoutineHandle flashing_;
};

}  // namespace game
