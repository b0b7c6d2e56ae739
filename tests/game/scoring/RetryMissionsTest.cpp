#include <gtest/gtest.h>

#include <string>

#include "engine/storage/SecureSettings.h"
#include "game/scoring/MissionHandler.h"
#include "tests/game/scoring/MissionFixture.h"

namespace game::test {
namespace {

// The end-of-run screen settling the missions of a real run.
class RetryMissionsTest : public MissionFixture {
 protected:
  // The ship's two hits and the wait for the end-of-run screen, whose missions are settled as it
  // is made.
  void die() {
    auto* pc = world().findWithTag(tags::Player)->getComponent<PlayerController>();
    pc->EnemyHit();
    pc->EnemyHit();
    seconds(2.3);
  }
};

TEST_F(RetryMissionsTest, ASecondMetMissionWaitsForTheFirstPrizeAndIsMetStillOnlyIfTheRunSaysSo) {
  struct Case {
    const char* what;
    const char* secondType;
    int secondGoal;
    bool secondPrize;    // whether the second mission is met still after the first prize
    const char* detail;  // what the second slot shows then, when not met
  };
  const Case cases[] = {
      // The coin tally counts the run's coins into the balance and clears them.
      {"coins of the run", "Type6", 20, false, "0 / 20"},
      {"kills of the run", "Type5", 75, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
    quietStage();
    runFrames(1);
    shipsGiven(1, 14);  // every prize is coins: 100 for these first-level missions
    setSlot("Mission1", "Type7", 15);
    setSlot("Mission2", c.secondType, c.secondGoal);
    setSlot("Mission3", "Type2", 500);
    // The missions were handed out at the first level; whatever comes next asks for more than
    // this run did.
    for (int type = 1; type <= 7; ++type) {
      kv::SecureSettings::setInt("MissionType" + std::to_string(type) + "Level", 2);
    }
    kv::SecureSettings::setInt("EnemyKillsLifetime", 0);
    runCounters(15.5f, 0.0f, 80, 25);
    die();

    // The first one's chest stands where the screen was.
    ASSERT_NE(prizeOnShow(), nullptr);
    EXPECT_FALSE(shows("RetryUI"));
    EXPECT_EQ(slotType("Mission2"), c.secondType) << "waiting";
    seconds(3.6);
    ASSERT_TRUE(shows("PrizeCanvas"));
    closePrize();
    ASSERT_TRUE(shows("RetryUI")) << "closing the panel brings the screen back";
    EXPECT_EQ(textOf("Mission1_detail"), "complete");

    // The screen asks again every second.
    seconds(1.1);
    if (c.secondPrize) {
      ASSERT_NE(prizeOnShow(), nullptr) << "the second prize";
      EXPECT_FALSE(shows("RetryUI"));
      EXPECT_NE(slotGoal("Mission2"), c.secondGoal);
      seconds(3.6);
      closePrize();
      ASSERT_TRUE(shows("RetryUI"));
      EXPECT_EQ(textOf("Balance"), std::to_string(coins()));
    } else {
      EXPECT_EQ(prizeOnShow(), nullptr);
      EXPECT_EQ(slotType("Mission2"), c.secondType);
      EXPECT_EQ(textOf("Mission2_detail"), c.detail);
      // The run's coins count up on the screen once it is back, to the balance.
      seconds(0.5);
      EXPECT_EQ(textOf("Balance"), std::to_string(coins()));
    }
  }
}

TEST_F(RetryMissionsTest, DamagedMissionsShowAsNoneOnTheScreenAndPayNothing) {
  kv::SecureSettings::setString("Mission1", "Type9");
  setSlot("Mission2", "Type4", 7);
  setSlot("Mission3", "Type2", 500);
  kv::SecureSettings::setInt("EnemyKillsLifetime", 0);
  runCounters(500.0f, 500.0f, 400, 300);
  die();
  ASSERT_TRUE(shows("RetryUI"));
  EXPECT_EQ(prizeOnShow(), nullptr);
  EXPECT_EQ(textOf("Mission1"), "No missions yet");
  EXPECT_EQ(textOf("Mission2"), "No missions yet");
  EXPECT_EQ(textOf("Mission3"), "Defeat 500 lifetime enemies");
  EXPECT_EQ(textOf("Mission3_detail"), "400 / 500");
  seconds(2.0);
  EXPECT_EQ(prizeOnShow(), nullptr);
  EXPECT_TRUE(shows("RetryUI"));
}

}  // namespace
}  // namespace game::test
