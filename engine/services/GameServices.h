#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/InlineFunction.h"

namespace kv {

// The online game services the game posts its results to: whether the local player is signed
// in, signing in, score reports to leaderboards named by their configured identifiers, and the
// screen that shows the boards.
//
// The game reaches the installed client through current(). Until a client is installed with
// setCurrent, a local NotSignedInGameServices answers: the player is never signed in and every
// report is declined at once, so a game without online services plays, records and shows its
// own results exactly as one whose player has not signed in.
class GameServices {
 public:
  // Told whether the report reached the leaderboard. Reports are fire-and-forget for the game;
  // a callback may be empty.
  using ReportDone = InlineFunction<void(bool posted)>;
  // Told whether the local player is signed in once the attempt is over.
  using SignInDone = InlineFunction<void(bool signedIn)>;

  virtual ~GameServices() = default;

  virtual bool isSignedIn() const = 0;
  // Posts `value` to the leaderboard `leaderboardId`. Calls `done` when the outcome is known
  // (possibly before returning).
  virtual void reportScore(std::int64_t value, std::string_view leaderboardId, ReportDone done) = 0;
  // Signs the local player in; calls `done` when that has succeeded or failed (possibly before
  // returning).
  virtual void authenticate(SignInDone done) = 0;
  // Shows the leaderboards. False when there is nothing to show them with (not signed in).
  virtual bool showLeaderboards() = 0;

  // The installed client, or the local not-signed-in one.
  static GameServices& current();
  // Installs `services` (not owned; it must stay alive while installed). Null puts the local
  // not-signed-in client back.
  static void setCurrent(GameServices* services);
};

}  // namespace kv
