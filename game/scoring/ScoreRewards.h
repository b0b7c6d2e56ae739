#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Keeps the player's records and posts a finished run to the online leaderboards. The records
// live in the secure settings store and are written whether or not the player is signed in;
// a best is replaced only by a strictly better run. Posts go out only while signed in, and
// their outcome changes nothing.
class ScoreRewards : public kv::Behaviour {
  KV_BEHAVIOUR(ScoreRewards)
 public:
  // The configured identifiers of the four boards; set when a ScoreRewards starts in a run.
  static inline std::string ScoreLeaderboard;
  static inline std::string DistanceLeaderboard;
  static inline std::string DistanceLifetimeLeaderboard;
  static inline std::string KillsLifetimeLeaderboard;

  static void describe(kv::FieldList& fields);
  static void resetStatics();

  // What the ship's final hit reports. A continued run is reported again when it ends: its
  // bests are judged on the whole run, while the lifetime totals take only what they have not
  // been given yet (the `...InLifetime` values, what the run reported before).
  struct RunResults {
    int score = 0;
    float distance = 0.0f;
    int kills = 0;
    int coins = 0;
    float distanceInLifetime = 0.0f;
    int killsInLifetime = 0;
  };

  // The four reports below in their order, then the run's coins into the balance, all in one
  // transaction: a game stopped halfway leaves the run recorded whole or not at all. Posts go
  // out once it has landed. False (and logged) when it did not.
  static bool ReportRun(const RunResults& run);
  // Coins into the lifetime count and the balance together; the end-of-run screen banks this
  // way what the wreck collected after the final hit.
  static bool BankCoins(int coins);

  static void ReportScore(int score);
  static void ReportDistance(float distance, float alreadyInLifetime = 0.0f);
  static void ReportEnemyKills(int kills, int alreadyInLifetime = 0);
  static void ReportCoinCollection(int coins);

  // Reads the four identifiers from the configuration ("leaderboards" of config.json).
  static void LoadLeaderboardIdentifiers();

 private:
  void start() override;
};

}  // namespace game
