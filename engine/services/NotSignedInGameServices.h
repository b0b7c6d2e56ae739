#pragma once

#include "engine/services/GameServices.h"

namespace kv {

// The local game-services client used while no online one is installed: the player is not
// signed in, cannot sign in, has no leaderboards to look at, and every request is declined at
// once without going anywhere.
class NotSignedInGameServices final : public GameServices {
 public:
  bool isSignedIn() const override { return false; }
  void reportScore(const ScoreReport& report, ReportDone done) override;
  bool showLeaderboards() override { return false; }
};

}  // namespace kv
