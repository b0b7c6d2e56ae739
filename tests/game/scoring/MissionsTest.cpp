/*
 * Checks how missions are handed out, described, evaluated and replaced when their stored data is
 * damaged. The fixture's first frame has already filled the three slots, so cases that need a
 * known start overwrite or delete settings first. GenerateMission writes a slot and moves its
 * type's level on; EvaluateMission holds the slot against the run's counters and the lifetime
 * figures, and a met mission starts a prize. Settings, counters and the prize on show are shared
 * state, so the loops over cases set up again what each round relies on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/storage/SecureSettings.h"
#include "game/scoring/MissionHandler.h"
#include "tests/game/scoring/MissionFixture.h"
#include "tests/support/LogCapture.h"

namespace game::test {
namespace {

const std::array<std::string, 3> kSlots{"Mission1", "Mission2", "Mission3"};

// The goals of the first three missions of each type, as the game hands them out.
const std::map<std::string, std::array<int, 3>> kFirstGoals{
    {"Type1", {50, 200, 450}}, {"Type2", {500, 2000, 4500}}, {"Type3", {200, 800, 1800}},
    {"Type4", {2, 4, 6}},      {"Type5", {75, 150, 225}},    {"Type6", {20, 80, 180}},
    {"Type7", {15, 30, 45}},
};

// Takes the digit at index 4, so "Type4" gives 4, and text of another length gives 0. Only the
// length is checked, so callers first make sure that kFirstGoals knows the type.
int typeNumber(const std::string& type) {
  return type.size() == 5 ? type[4] - '0' : 0;
}

class MissionsTest : public MissionFixture {
 protected:
  // No missions and every type at its first level, as a fresh install has them.
  static void forgetMissions() {
    for (const std::string& slot : kSlots) {
      kv::SecureSettings::deleteKey(slot);
      kv::SecureSettings::deleteKey(slot + "Goal");
    }
    for (int type = 1; type <= 7; ++type) {
      kv::SecureSettings::deleteKey("MissionType" + std::to_string(type) + "Level");
    }
  }
};

TEST_F(MissionsTest, AFreshPlayerHasThreeTypesAtTheirFirstGoalsWhoseNextLevelIsTwo) {
  std::set<std::string> types;
  for (const std::string& slot : kSlots) {
    const std::string type = slotType(slot);
    ASSERT_TRUE(kFirstGoals.contains(type)) << slot << " holds " << type;
    types.insert(type);
    EXPECT_EQ(slotGoal(slot), kFirstGoals.at(type)[0]) << slot;
    EXPECT_EQ(typeLevel(typeNumber(type)), 2) << type;
  }
  EXPECT_EQ(types.size(), 3u) << "three different types";
  // A type that was not drawn must have no level stored at all. typeLevel could not show this, as
  // it answers 1 for a missing key too.
  for (int type = 1; type <= 7; ++type) {
    if (!types.contains("Type" + std::to_string(type))) {
      EXPECT_FALSE(kv::SecureSettings::hasKey("MissionType" + std::to_string(type) + "Level"));
    }
  }
}

TEST_F(MissionsTest, EachTypeReadsWithItsGoalFilledIn) {
  const std::map<std::string, std::string> kTexts{
      {"Type1", "Fly 200 lifetime space miles"},
      {"Type2", "Defeat 2000 lifetime enemies"},
      {"Type3", "Collect 800 lifetime coins"},
      {"Type4", "Fly 4 space miles without boosting"},
      {"Type5", "Defeat 150 enemies in a single run"},
      {"Type6", "Collect 80 coins in a single run"},
      {"Type7", "Fly 30 space miles in a single run"},
  };
  for (const auto& [type, text] : kTexts) {
    setSlot("Mission2", type, kFirstGoals.at(type)[1]);
    EXPECT_EQ(MissionHandler::GetMissionString("Mission2"), text);
    EXPECT_EQ(MissionHandler::GetMissionGoal("Mission2"), std::to_string(kFirstGoals.at(type)[1]));
  }
  // Only the type goes: Mission2Goal still holds 30 from Type7, the last in the map's order. The
  // goal must read "0" all the same, because a goal without a type is no mission.
  kv::SecureSettings::deleteKey("Mission2");
  EXPECT_EQ(MissionHandler::GetMissionString("Mission2"), "");
  EXPECT_EQ(MissionHandler::GetMissionGoal("Mission2"), "0");
  EXPECT_EQ(MissionHandler::EvaluateMission("Mission2", true), "unknown");
}

TEST_F(MissionsTest, EveryMissionOfATypeAsksForMoreThanTheOneBefore) {
  // Empties the other two slots as well, so that all seven types are open to Mission1.
  forgetMissions();
  std::map<std::string, int> handedOut;
  // The size is checked first because a type not drawn yet has no entry; the loop alone would pass
  // over it and call an empty map finished.
  const auto allThrice = [&handedOut] {
    if (handedOut.size() < 7) return false;
    for (const auto& [type, count] : handedOut) {
      if (count < 3) return false;
    }
    return true;
  };
  for (int draw = 0; draw < 1000 && !allThrice(); ++draw) {
    MissionHandler::GenerateMission("Mission1");
    const std::string type = slotType("Mission1");
    ASSERT_TRUE(kFirstGoals.contains(type)) << type;
    // Holds the count before this draw. For the third Type7 it is 2, so the goal is 45 and the
    // stored level, which belongs to the mission after it, is 2 + 2 = 4.
    const int nth = handedOut[type]++;
    if (nth < 3) {
      EXPECT_EQ(slotGoal("Mission1"), kFirstGoals.at(type)[nth]) << type << " #" << nth;
    }
    EXPECT_EQ(typeLevel(typeNumber(type)), nth + 2) << type;
  }
  EXPECT_TRUE(allThrice()) << "every type comes up";
}

// With Type6 and Type7 held elsewhere, five types are left for Mission1. In a hundred draws one
// should follow itself, which could not happen if the slot's own type were barred too.
TEST_F(MissionsTest, ANewMissionIsNeverTheTypeOfAnotherSlotThoughItsOwnMayComeBack) {
  setSlot("Mission2", "Type6", 20);
  setSlot("Mission3", "Type7", 15);
  bool repeated = false;
  std::string last = slotType("Mission1");
  for (int draw = 0; draw < 100; ++draw) {
    MissionHandler::GenerateMission("Mission1");
    const std::string type = slotType("Mission1");
    EXPECT_NE(type, "Type6");
    EXPECT_NE(type, "Type7");
    repeated = repeated || type == last;
    last = type;
  }
  EXPECT_TRUE(repeated);
}

// A run repeats from its seed only if nothing else draws from its sequence: a first run, which
// hands out missions, would otherwise spawn differently from every later one.
TEST_F(MissionsTest, HandingOutMissionsAndPrizesDrawsNothingFromTheRunsSequence) {
  // Learns the first value after the seed, then winds the sequence back. If a call in between drew
  // from it, the last line would see a later value. GivePrize gets no draw here, so it has to make
  // its own.
  kv::Random::seed(7);
  const std::uint64_t expected = kv::Random::next();
  kv::Random::seed(7);
  forgetMissions();
  for (int draw = 0; draw < 10; ++draw) MissionHandler::GenerateMission("Mission1");
  ASSERT_TRUE(MissionHandler::GivePrize(1));
  EXPECT_EQ(kv::Random::next(), expected);
}

// With the flag false, this run is added to a lifetime figure; with true, the stored lifetime
// counts alone. For Type2 that is 100 + 7 = 107 against 100. The goals in the table all lie above
// their figures, so none of these cases completes.
TEST_F(MissionsTest, ProgressCountsTheRightFigureAndOnlyASettlingEvaluationCompletes) {
  kv::SecureSettings::setFloat("DistanceLifetime", 40.0f);
  kv::SecureSettings::setInt("EnemyKillsLifetime", 100);
  kv::SecureSettings::setInt("CoinsLifetime", 150);
  struct Case {
    const char* type;
    int goal;
    bool progress;
    const char* expected;
  };
  // This run: 5.5 miles, 1.5 of them before the first boost, 7 kills, 19 coins.
  const Case cases[] = {
      {"Type1", 50, false, "45.5"},  // what the lifetime will be once the run is recorded
      {"Type1", 50, true, "40.0"},   // recorded already
      {"Type2", 500, false, "107"}, {"Type2", 500, true, "100"}, {"Type3", 200, false, "169"},
      {"Type3", 200, true, "150"},  {"Type4", 2, true, "1.5"},   {"Type5", 75, true, "7"},
      {"Type6", 20, true, "19"},    {"Type7", 15, true, "5.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.progress ? " settling" : " looking"));
    runCounters(5.5f, 1.5f, 7, 19);
    setSlot("Mission1", c.type, c.goal);
    EXPECT_EQ(MissionHandler::EvaluateMission("Mission1", c.progress), c.expected);
    EXPECT_EQ(slotType("Mission1"), c.type);
    EXPECT_EQ(prizeOnShow(), nullptr);
  }
  // Looking at a mission that is met changes nothing either.
  runCounters(16.0f, 16.0f, 80, 25);
  setSlot("Mission1", "Type5", 75);
  const int level = typeLevel(5);
  EXPECT_EQ(MissionHandler::EvaluateMission("Mission1", false), "80");
  EXPECT_EQ(slotType("Mission1"), "Type5");
  EXPECT_EQ(typeLevel(5), level);
  EXPECT_EQ(prizeOnShow(), nullptr);
  EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), "");
}

TEST_F(MissionsTest, AMetMissionStartsAPrizeOfItsLevelAndMakesWayForANewOne) {
  // A third-level distance mission, flown to the mile; every ship is won, so the prize is the
  // coins of level three.
  shipsGiven(1, 14);
  // Type7 asks 15 miles a level, so 45 is its third goal, and the stored level is already the next
  // one, 4. A distance equal to the goal counts as met.
  setSlot("Mission1", "Type7", 45);
  kv::SecureSettings::setInt("MissionType7Level", 4);
  runCounters(45.0f, 0.0f, 0, 0);
  EXPECT_EQ(MissionHandler::EvaluateMission("Mission1", true), "complete");
  kv::SceneObject* prize = prizeOnShow();
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->name().str(), "coins_500(Clone)");
  EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), "Prizes/coins_500");
  const std::string next = slotType("Mission1");
  EXPECT_NE(next, slotType("Mission2"));
  EXPECT_NE(next, slotType("Mission3"));
  // The freed slot may draw its old type again. Then the fourth goal is due, 4 * 15 = 60, and the
  // level moves to 5.
  if (next == "Type7") {
    EXPECT_EQ(slotGoal("Mission1"), 60);
    EXPECT_EQ(typeLevel(7), 5);
  } else {
    EXPECT_EQ(typeLevel(7), 4) << "a type's level moves only when one of it is handed out";
  }

  // Another met mission waits while the prize shows, and keeps its place.
  setSlot("Mission2", "Type5", 75);
  runCounters(45.0f, 0.0f, 75, 0);
  EXPECT_EQ(MissionHandler::EvaluateMission("Mission2", true), "reevaluate");
  EXPECT_EQ(slotType("Mission2"), "Type5");
  EXPECT_EQ(slotGoal("Mission2"), 75);
}

// The damaged slot must read as empty, be named in an error line and be filled when the scene
// starts again. Type1 cannot hold 60 because its first goals are 50 and 200; Type4 cannot hold 7
// because its goals are even.
TEST_F(MissionsTest, ADamagedSlotIsReportedCountsAsEmptyAndGetsANewMissionAtTheNextStart) {
  struct Case {
    const char* what;
    std::function<void()> damageIt;
    const char* reported;  // part of the error line
  };
  const Case cases[] = {
      {"an unknown type", [] { setSlot("Mission1", "Type9", 50); }, "\"Type9\""},
      {"a type that is a number", [] { kv::SecureSettings::setInt("Mission1", 1); },
       "another type"},
      {"an odd goal for a distance", [] { setSlot("Mission1", "Type4", 7); }, "holds 7"},
      {"a goal between two levels", [] { setSlot("Mission1", "Type1", 60); }, "holds 60"},
      {"a goal below zero", [] { setSlot("Mission1", "Type2", -500); }, "holds -500"},
      {"a goal kept as text",
       [] {
         kv::SecureSettings::setString("Mission1", "Type5");
         kv::SecureSettings::setString("Mission1Goal", "75");
       },
       "another type"},
      {"a type that no longer opens",
       [] {
         // A sound mission is written first, so that the overwritten bytes are the one thing wrong
         // with it.
         setSlot("Mission1", "Type7", 15);
         damage("Mission1");
       },
       "\"Mission1\""},
      {"a goal that no longer opens",
       [] {
         setSlot("Mission1", "Type7", 15);
         damage("Mission1Goal");
       },
       "\"Mission1Goal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionHandler::resetStatics();  // each problem is reported once a process
    kv::test::LogCapture log;
    setSlot("Mission2", "Type2", 500);
    setSlot("Mission3", "Type3", 200);
    c.damageIt();
    // A run that would meet any mission.
    kv::SecureSettings::setFloat("DistanceLifetime", 1e6f);
    runCounters(1e5f, 1e5f, 100000, 100000);
    EXPECT_EQ(MissionHandler::GetMissionString("Mission1"), "");
    EXPECT_EQ(MissionHandler::GetMissionGoal("Mission1"), "0");
    EXPECT_EQ(MissionHandler::EvaluateMission("Mission1", true), "unknown");
    EXPECT_EQ(prizeOnShow(), nullptr) << "no prize from a damaged mission";
    EXPECT_TRUE(log.has(c.reported)) << testing::PrintToString(log.errors());

    // The calls above only read the slot as empty; it is the scene's start, run by the frame
    // below, that fills it.
    ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
    runFrames(1);
    const std::string type = slotType("Mission1");
    EXPECT_TRUE(kFirstGoals.contains(type)) << type;
    EXPECT_NE(type, "Type2");
    EXPECT_NE(type, "Type3");
    EXPECT_NE(MissionHandler::GetMissionString("Mission1"), "");
    // A prize left on show would fail the next round's check that there is none.
    dropPrize();
  }
}

TEST_F(MissionsTest, ALevelThatIsNoLevelIsReportedAndReadAsTheFirst) {
  struct Case {
    const char* what;
    std::function<void()> damageIt;
  };
  // Type4 asks twice its level, so level 2000000000 would need a goal of 4000000000, more than the
  // 2147483647 a 32-bit int holds. The text "5" looks like a level but is stored as the wrong kind
  // of value.
  const Case cases[] = {
      {"zero", [] { kv::SecureSettings::setInt("MissionType4Level", 0); }},
      {"below zero", [] { kv::SecureSettings::setInt("MissionType4Level", -3); }},
      {"beyond what a goal can hold",
       [] { kv::SecureSettings::setInt("MissionType4Level", 2000000000); }},
      {"text", [] { kv::SecureSettings::setString("MissionType4Level", "5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionHandler::resetStatics();
    kv::test::LogCapture log;
    setSlot("Mission2", "Type6", 20);
    setSlot("Mission3", "Type7", 15);
    // An empty slot, so that the loop always draws at least once and reads the damaged level.
    kv::SecureSettings::deleteKey("Mission1");
    c.damageIt();
    // The damaged level matters only once Type4 is drawn, which is left to chance. The loop must
    // stop at the first Type4, whose goal is 2; a second would ask for 4.
    for (int draw = 0; draw < 200 && slotType("Mission1") != "Type4"; ++draw) {
      MissionHandler::GenerateMission("Mission1");
    }
    ASSERT_EQ(slotType("Mission1"), "Type4");
    EXPECT_EQ(slotGoal("Mission1"), 2);
    EXPECT_TRUE(log.has("\"MissionType4Level\"")) << testing::PrintToString(log.errors());
    kv::SecureSettings::deleteKey("MissionType4Level");
    kv::SecureSettings::deleteKey("Mission1");
  }
}

}  // namespace
}  // namespace game::test
