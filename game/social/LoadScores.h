#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/services/GameServices.h"

namespace game {

// The launch's online work, in the launch scene: checks the connection, signs in, and builds
// the rival table from the distance board (the player's friends, then the public rows around
// the player and the page after them), and starts the game when that ends, fails or stalls
// (after 15 s at the latest). Each step starts from the previous one's answer, so a chain still
// running once the game has started goes on filling the tables.
class LoadScores : public kv::Behaviour {
  KV_BEHAVIOUR(LoadScores)
 public:
  // The configured identifiers of the four boards, set at start-up.
  static inline std::string DistanceLeaderboard;
  static inline std::string ScoreLeaderboard;
  static inline std::string DistanceLifetimeLeaderboard;
  static inline std::string KillsLifetimeLeaderboard;

  // The rival table and its working data, filled once per process.
  static inline std::map<std::string, kv::PlayerProfile> _friends;  // friends and the player
  static inline std::map<std::string, kv::PlayerProfile> _randoms;  // public rows' players
  // The rival table: for each whole distance, the player who holds it.
  static inline std::map<int, kv::PlayerProfile> _friendsDisplay;
  static inline std::map<int, kv::PlayerProfile> _randomsDisplay;
  // Public rank on the distance board of each player seen in the public rows.
  static inline std::map<std::string, std::int64_t> _friendsRank;
  static inline std::vector<std::string> _userIds;
  static inline int _userIdsCount = 0;
  static inline bool HasLoadedFriends = false;

  // Seconds of the offline delay and of the fallback (15 s at the latest).
  float offlineStartSeconds = 3.0f;
  float fallbackSeconds = 15.0f;

  static void describe(kv::FieldList& fields);
  static void resetStatics();

  // Writes "==DEBUG:: Starting game." and starts the game scenes (StoreInit::StartGame).
  void StartGame();
  // Starts the game unless it has been started.
  void FallbackGameLoad();

  static void LoadFriendScores();
  static void LoadRandomScoresDroid();
  static void PopulateRandomScoresDroid(const kv::ScoresResult& scoreData,
                                        const std::vector<std::string>& userIds, bool Page2Run);

 private:
  void start() override;
  static void StartUnlessStarted();
};

}  // namespace game
