#pragma once

#include "engine/services/GameServices.h"

namespace kv {

// The local game-services client used while no online one is installed: the player is not
// signed in, cannot sign in, has no leaderboards to look at, and every report is declined at
// once without going anywhere.
class NotSignedInGameServices final : public GameServices {
 public:
  bool isSignedIn() const override { return false; }
  void reportScore(std::int64_t value, std::string_view leaderboardId, ReportDone done) override;
  void authenticate(SignInDone done) override;
  bool showLeaderboards() override { return false; }
};

}  // namespace kv
