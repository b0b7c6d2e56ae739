#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The launch scene's start-up: the game aims at 60 frames a second, keeps the screen awake
// while it runs, counts the first-run guide as seen (which lets walls be built from the first
// run on), and before its first frame builds the behaviour registry the powerups are added
// through by name.
class Init : public kv::Behaviour {
  KV_BEHAVIOUR(Init)

 private:
  void awake() override;
  void start() override;
};

}  // namespace game
