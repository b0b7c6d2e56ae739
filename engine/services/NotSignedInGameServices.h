#pragma once

#include "engine/services/GameServices.h"

namespace kv {

// The local game-services client used while no online one is installed: the player is not
// signed in, cannot sign in, and every request is declined at once without going anywhere. Its
// leaderboard screen, if the game installed one, shows that the player is not signed in.
class NotSignedInGameServices final : public GameServices {
 public:
  bool isSignedIn() const override { return false; }
  void reportScore(const ScoreReport& report, ReportDone done) override;
};

}  // namespace kv
