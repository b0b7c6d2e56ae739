#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The launch scene's start-up: the game aims at 60 frames a second, keeps the screen awake
// while it runs, and counts the first-run guide as seen, which lets walls be built from the
// first run on. Behaviours are registered by name when the program starts, before any scene can
// name one, so there is no registry left to build here.
class Init : public kv::Behaviour {
  KV_BEHAVIOUR(Init)

 private:
  void awake() override;
};

}  // namespace game
