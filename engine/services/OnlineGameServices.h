#pragma once

#include <string>
#include <vector>

#include "engine/services/GameServices.h"
#include "engine/services/HttpWorker.h"
#include "engine/services/PendingScores.h"

namespace kv {

// The game-services client of kavorel-services at `address`. Signing in uses the player's id
// and token from the secure settings store, or creates a player there on the first launch (and
// again if the service no longer knows the stored one). Once signed in it sends the scores kept
// while offline. Requests go through `http`; every answer is a callback on the main thread.
class OnlineGameServices final : public GameServices {
 public:
  OnlineGameServices(std::string address, HttpWorker& http, PendingScores& pending);

  void setDebugLogging(bool on) override { debugLogging_ = on; }
  bool isSignedIn() const override { return player_.authenticated; }
  const LocalPlayer& localPlayer() const override { return player_; }
  void authenticate(Done done) override;
  void loadFriends(Done done) override;
  void loadScores(std::string_view leaderboardId, ScoresStart start, int rows,
                  ScoresCollection collection, ScoresDone done) override;
  void loadMoreScores(std::string_view nextPageToken, int rows, ScoresDone done) override;
  void loadUsers(const std::vector<std::string>& ids, UsersDone done) override;
  void addFriend(std::string_view inviteCode, FriendDone done) override;
  void reportScore(const ScoreReport& report, ReportDone done) override;

  // A request to the service as the signed-in player (for the social profiles on it).
  HttpRequest request(std::string method, std::string_view path, std::string body = {}) const;
  const std::string& address() const { return address_; }
  // Takes the account the service answered with (after a login changed the display name).
  void updateAccount(const std::string& accountJson);

 private:
  void signIn(bool mayCreatePlayer);
  void createPlayer();
  void signedIn(bool ok);
  void sendPending();
  void send(HttpRequest request, HttpWorker::Done done);
  void logFailure(const char* what, const HttpResponse& response) const;

  std::string address_;
  HttpWorker& http_;
  PendingScores& pending_;
  LocalPlayer player_;
  std::string token_;
  bool signingIn_ = false;
  std::vector<Done> waitingForSignIn_;
  bool debugLogging_ = true;
};

}  // namespace kv
