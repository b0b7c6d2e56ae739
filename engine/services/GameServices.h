#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InlineFunction.h"

namespace kv {

struct PlayerProfile {
  std::string id;
  std::string userName;
};

// The signed-in player as the services know them.
struct LocalPlayer {
  bool authenticated = false;
  std::string id;
  std::string userName;
  std::string inviteCode;  // what a friend types to add this player
  std::vector<PlayerProfile> friends;
  std::vector<std::string> socialLogins;  // the social providers logged in to on the account
};

enum class ScoresStart { CentredOnPlayer, Top };
enum class ScoresCollection { Friends, Public };

struct ScoreRow {
  std::string userId;
  std::int64_t value = 0;
  std::int64_t rank = 0;  // 1 is the best
};

// A page of a leaderboard. Not valid when the page could not be had (offline, refused, stalled).
struct ScoresResult {
  bool valid = false;
  std::int64_t approxCount = 0;
  std::vector<ScoreRow> rows;
  std::string nextPageToken;  // empty on the last page
};

// A value for a leaderboard, earned over `seconds` of flight: the run's for a best-of-a-run
// board, all play for a lifetime board (the service checks the value against it).
struct ScoreReport {
  std::int64_t value = 0;
  std::string leaderboardId;
  double seconds = 0.0;
};

// The online game services: sign-in, friends, leaderboard pages, player profiles and score
// reports, for leaderboards named by their configured identifiers.
//
// Every answer comes later, as a callback on the main thread at the start of a frame (an
// offline client may answer at once). The game reaches the installed client through current().
// Until one is installed with setCurrent, a local NotSignedInGameServices answers: the player is
// never signed in and every request fails, so a game without online services plays, records and
// shows its own results exactly as one whose player has not signed in. The defaults below are
// those answers.
class GameServices {
 public:
  // Told whether the report reached the leaderboard. Reports are fire-and-forget for the game;
  // a callback may be empty.
  using ReportDone = InlineFunction<void(bool posted)>;
  using Done = std::function<void(bool ok)>;
  using SignInDone = Done;
  using ScoresDone = std::function<void(const ScoresResult&)>;
  using UsersDone = std::function<void(const std::vector<PlayerProfile>&)>;
  using FriendDone = std::function<void(bool ok, const std::string& message)>;

  virtual ~GameServices() = default;

  // Makes this client the game's social service; whether it logs its traffic.
  virtual void activate() {}
  virtual void setDebugLogging(bool /*on*/) {}

  virtual bool isSignedIn() const = 0;
  virtual const LocalPlayer& localPlayer() const;
  // Signs the local player in; `done` is told whether that succeeded.
  virtual void authenticate(SignInDone done) {
    if (done) done(false);
  }
  // Fills localPlayer().friends.
  virtual void loadFriends(Done done) {
    if (done) done(false);
  }
  virtual void loadScores(std::string_view /*leaderboardId*/, ScoresStart /*start*/, int /*rows*/,
                          ScoresCollection /*collection*/, ScoresDone done) {
    done(ScoresResult{});
  }
  virtual void loadMoreScores(std::string_view /*nextPageToken*/, int /*rows*/, ScoresDone done) {
    done(ScoresResult{});
  }
  // The profiles found, maybe fewer than asked.
  virtual void loadUsers(const std::vector<std::string>& /*ids*/, UsersDone done) { done({}); }
  // How invite codes are written: this many characters of this alphabet.
  static std::string_view inviteCodeAlphabet();
  static std::size_t inviteCodeLength();
  // Befriends the player with this invite code (and they this one); refreshes the friends.
  virtual void addFriend(std::string_view /*inviteCode*/, FriendDone done) {
    done(false, "not signed in");
  }
  // Calls `done` when the outcome is known (possibly before returning).
  virtual void reportScore(const ScoreReport& report, ReportDone done) = 0;
  // Shows the leaderboards on the screen the game installed with setLeaderboardScreen (which
  // says so itself when the player is not signed in); false when there is no screen.
  virtual bool showLeaderboards();
  // The game's leaderboard screen, for whichever client is current; empty takes it away.
  static void setLeaderboardScreen(std::function<void()> screen);

  // The installed client, or the local not-signed-in one.
  static GameServices& current();
  // Installs `services` (not owned; it must stay alive while installed). Null puts the local
  // not-signed-in client back.
  static void setCurrent(GameServices* services);
};

}  // namespace kv
