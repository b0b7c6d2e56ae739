#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Switches the game-services client on at launch, with the game's own leaderboard and share
// screens, and signs the player in if they are not yet.
// The outcome is not used here: LoadScores waits for its own sign-in.
class GameCenter : public kv::Behaviour {
  KV_BEHAVIOUR(GameCenter)
 public:
  static void describe(kv::FieldList& /*fields*/) {}
  // Asks the client to authenticate the local player.
  void login();

 private:
  void start() override;
};

}  // namespace game
