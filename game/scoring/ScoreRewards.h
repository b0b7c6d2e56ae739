#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace kv {
class SceneObject;
}

namespace kv {
class LoadContext;
class Resources;
}  // namespace kv

namespace game {

// Keeps the player's records and posts a finished run to the online leaderboards, and during a
// run measures the ship against the rivals of the leaderboard.
//
// Records live in the secure settings store and are written whether or not the player is signed
// in; a best is replaced only by a strictly better run. Posts go out while signed in (their
// outcome changes nothing); signed out, each board's best is kept for the next launch that
// signs in.
//
// Rivals come from the rival table LoadScores built at launch: one mile before a rival's
// distance a label names them as coming up; at the distance, or at the player's own best, a
// banner slides down with the name and a marker post ("ScoreMarker") is set up on the stage.
class ScoreRewards : public kv::Behaviour {
  KV_BEHAVIOUR(ScoreRewards)
 public:
  // The configured identifiers of the four boards; set when a ScoreRewards starts in a run.
  static inline std::string ScoreLeaderboard;
  static inline std::string DistanceLeaderboard;
  static inline std::string DistanceLifetimeLeaderboard;
  static inline std::string KillsLifetimeLeaderboard;

  // ---- the rivals' display, looked up at start ----------------------------------------------
  kv::Ref<kv::SceneObject> LeaderboardUpcomingAnim;      // the sliding banner
  kv::Ref<kv::SceneObject> LeaderboardUpcomingAnimText;  // its text
  kv::Ref<kv::SceneObject> LeaderboardUpcoming;          // the label naming the rival coming up
  kv::Ref<kv::SceneObject> LeaderboardUpcomingText;      // its text
  std::string CurrentUpcomingUserID;                     // profile the label names
  std::string CurrentUserID;                             // profile the banner last announced
  // The player's best distance with one decimal, read at start; emptied once passed.
  std::string BestLocalDistance;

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
  // The validator's check of those four identifiers.
  static void CheckData(kv::Resources& resources, const nlohmann::json& config,
                        kv::LoadContext& context);

  // Slides the banner down, holds it, fades it out and puts it back.
  void AnimateUpcoming(kv::SceneObject& banner);
  void AnimateUpcomingComplete();
  void RealAnimateUpcomingComplete();
  void FadeoutUpcomingComplete();
  // Marker posts: the player's own best, and the rival at `distance` (none for the player).
  void BuildLocal();
  void BuildFriend(int distance);

 private:
  void start() override;
  void update() override;
  void startRivals();
  void updateRivals();
  kv::SceneObject* buildMarker(std::string_view distanceText, std::string_view profileName);
  void setBannerText(std::string_view text);

  // Seconds flown in this run (what its results were earned in), and how many of them the
  // lifetime flight time already holds (for a continued run).
  static inline double runSeconds_ = 0.0;
  static inline double secondsInLifetime_ = 0.0;
};

}  // namespace game
