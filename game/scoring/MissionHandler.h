#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The player's three missions and the prizes that pay them. Each slot ("Mission1" to
// "Mission3") holds one mission of one of seven types; every mission handed out of a type has
// a higher goal than the last. The screens ask for the text and the progress; the end-of-run
// screen also settles met missions: a prize is revealed (FCTreat) and the slot gets a new
// mission. Everything lives in the secure settings store (game/common/StoredKeys.h).
//
// A stored value that is not sound (it does not open, has another type, or holds something no
// mission can have: an unknown type, a goal no level of its type has, a level below 1) is
// reported once and read as its default, so a damaged slot counts as empty: it shows nothing,
// is never met and gets a new mission when a handler next starts.
//
// One MissionHandler in a scene fills the reward lists and hands out the first missions when it
// starts; the operations are static.
class MissionHandler : public kv::Behaviour {
  KV_BEHAVIOUR(MissionHandler)
 public:
  // What a mission type measures: a lifetime record (of the secure settings store) or one of
  // the run's counters (PlayerController's statics).
  enum class Counts {
    LifetimeDistance,
    LifetimeKills,
    LifetimeCoins,
    RunDistanceWithoutBoosting,
    RunKills,
    RunCoins,
    RunDistance
  };
  // A mission type: its key, its text ("%s" stands for the goal), what it counts and how its
  // goals grow: the goal for level a is goalStep × a, or goalStep × a² when squared.
  struct MissionType {
    std::string_view key;
    std::string_view text;
    Counts counts;
    int goalStep;
    bool squared;
  };
  static constexpr std::array<MissionType, 7> MissionTypes{{
      {"Type1", "Fly %s lifetime space miles", Counts::LifetimeDistance, 50, true},
      {"Type2", "Defeat %s lifetime enemies", Counts::LifetimeKills, 500, true},
      {"Type3", "Collect %s lifetime coins", Counts::LifetimeCoins, 200, true},
      {"Type4", "Fly %s space miles without boosting", Counts::RunDistanceWithoutBoosting, 2,
       false},
      {"Type5", "Defeat %s enemies in a single run", Counts::RunKills, 75, false},
      {"Type6", "Collect %s coins in a single run", Counts::RunCoins, 20, true},
      {"Type7", "Fly %s space miles in a single run", Counts::RunDistance, 15, false},
  }};

  // The prize templates by level: ships, each given once, and coins, given any number of times.
  static inline std::vector<kv::TemplateRef> Level1Rewards;
  static inline std::vector<kv::TemplateRef> Level2Rewards;
  static inline std::vector<kv::TemplateRef> Level3Rewards;
  static inline std::vector<kv::TemplateRef> Level4Rewards;
  static inline std::vector<kv::TemplateRef> Level1RewardsRepeating;
  static inline std::vector<kv::TemplateRef> Level2RewardsRepeating;
  static inline std::vector<kv::TemplateRef> Level3RewardsRepeating;
  static inline std::vector<kv::TemplateRef> Level4RewardsRepeating;

  static void describe(kv::FieldList& /*fields*/) {}
  static void resetStatics();

  // Gives the slot a new mission: a type no other slot holds, with the goal of that type's
  // level, and raises the type's level for the next time.
  static void GenerateMission(std::string_view mission);
  // The mission's text with its goal filled in; empty for a slot without a mission.
  static std::string GetMissionString(std::string_view mission);
  // The goal as a decimal integer; "0" for a slot without a mission.
  static std::string GetMissionGoal(std::string_view mission);
  // The progress as text (lifetime totals plus this run's share when `progress` is false). With
  // `progress` true, a mission that is met is settled: its prize is started and the slot gets a
  // new mission ("complete"), or, while another prize is on show, nothing changes
  // ("reevaluate"). "unknown" for a slot without a mission.
  static std::string EvaluateMission(std::string_view mission, bool progress);

  // Starts a prize for a mission of `level`: false, giving nothing, while one is on show.
  static bool GivePrize(int level);
  // The same with the draw that decides between coins (above 0.5) and a ship.
  static bool GivePrize(int level, float draw);
  static void GiveCoins(int level);
  // The first ship of the level's list not given yet; false when all of them have been.
  static bool GiveGoodPrize(int level);

  // The key of the flag that says a prize ship has been given: "Has_" + its template's name.
  static std::string prizeFlagKey(std::string_view templateName);

 private:
  void start() override;

  static void fillRewardLists();
  // Starts the reveal of a prize template and remembers it until its reward is credited.
  static void startPrize(const kv::TemplateRef& prize);
  // Credits a prize whose reveal a previous scene or session did not see to the end.
  static void creditInterruptedPrize();
};

}  // namespace game
