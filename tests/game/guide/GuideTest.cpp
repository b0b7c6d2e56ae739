#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "game/common/FindComponent.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/guide/GuideScreen.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {
namespace {

// The first run of a player who has not seen the guide: the game scene with "Guide" over it.
class GuideTest : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    kv::Settings::setInt("HasSeenGuide", 0);
    ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
    director = world().find(names::MasterEnemyCreator);
    runFrames(2);  // the run asks for the guide as it starts; it loads at the end of the frame
    ASSERT_NE(world().findScene(kv::Name("Guide")), nullptr) << "the run loaded no guide";
    ship = world().findWithTag(tags::Player);
    controller = ship->getComponent<PlayerController>();
    runFrames(1);
  }

  GuideScreen* guide() { return findComponent<GuideScreen>(world(), names::GuideScreen); }
  bool colliderOn() { return ship->getComponent<kv::Collider>()->enabled(); }

  void holdFinger() { fingers().touch(kSteeringFinger, screenPointOver(-5.0f, 0.0f)); }
  void liftFinger() {
    fingers().lift(kSteeringFinger);
    runFrames(2);
  }
  // From the start to the frame the steering lesson ends: the wait, then a 2 s hold.
  void passTheSteeringLesson() {
    seconds(4.05);
    holdFinger();
    while (guide()->moveDemo) runFrames(1);
    liftFinger();
  }

  static constexpr int kSteeringFinger = 0;
  kv::SceneObject* director = nullptr;
};

TEST_F(GuideTest, TheShipWaitsLockedThenAHoldOfTwoSecondsWithoutLettingGoEndsTheSteeringLesson) {
  EXPECT_TRUE(GuideScreen::GuideMode);
  EXPECT_TRUE(controller->isDying) << "not steerable yet";
  EXPECT_FLOAT_EQ(controller->flightSpeed, 10.0f);
  EXPECT_FALSE(PlayerController::CanBoost);
  EXPECT_FALSE(director->activeSelf()) << "nothing spawns but the lessons";
  EXPECT_FALSE(shows("MoveGuide"));

  seconds(4.05);
  ASSERT_TRUE(shows("MoveGuide"));
  EXPECT_FALSE(controller->isDying);

  holdFinger();
  seconds(1.5);
  EXPECT_FALSE(shows("MoveGuide")) << "a hold of a second hides the prompt";
  EXPECT_TRUE(guide()->moveDemo) << "but does not end the lesson";
  liftFinger();
  EXPECT_EQ(guide()->TouchDemoTime, 0.0f);
  EXPECT_TRUE(shows("MoveGuide")) << "let go too soon: the prompt comes back";
  seconds(3.0);
  EXPECT_TRUE(guide()->moveDemo) << "the lesson waits as long as needed";

  holdFinger();
  seconds(1.9);
  EXPECT_TRUE(guide()->moveDemo);
  seconds(0.2);
  EXPECT_FALSE(guide()->moveDemo);
  EXPECT_FALSE(shows("MoveGuide"));
  seconds(1.0);
  EXPECT_TRUE(shows("CoinsGuide"));
}

// The lessons after steering, each at a moment of its own: which prompt shows and whether the
// ship can be hit (its collider). In the enemy and boost lessons it cannot, from the powerups
// on it can; the flight speed stays at the guide's all along.
TEST_F(GuideTest, TheShipCannotBeHitDuringTheEnemyAndBoostLessonsAndCanFromThePowerupsOn) {
  passTheSteeringLesson();
  const double sinceLesson = 2.0 / 90.0;  // the frames of the lift
  struct Moment {
    double secondsAfterSteering;
    const char* prompt;
    bool hittable;
  };
  const Moment moments[] = {
      {2.0, "CoinsGuide", true},   {7.0, "EnemyGuide", false},   {12.5, "BoostGuide", false},
      {16.0, "BoostGuide", false}, {18.0, "PowerupGuide", true}, {21.5, "ReadyGuide", true},
  };
  double now = sinceLesson;
  float sector = -1.0f;
  for (const Moment& moment : moments) {
    seconds(moment.secondsAfterSteering - now);
    now = moment.secondsAfterSteering;
    SCOPED_TRACE(moment.prompt);
    EXPECT_TRUE(shows(moment.prompt)) << "at " << now << " s";
    EXPECT_EQ(colliderOn(), moment.hittable) << "at " << now << " s";
    EXPECT_FLOAT_EQ(controller->flightSpeed, 10.0f) << "the ramp waits for the run";
    if (sector >= 0.0f) {
      EXPECT_EQ(controller->sectorDistanceTravelled, sector) << "a lesson covers no distance";
    }
    sector = controller->sectorDistanceTravelled;
  }
}

TEST_F(GuideTest, DuringTheBoostLessonTheShipMayBoostAndStaysUntouchable) {
  passTheSteeringLesson();
  seconds(12.5);
  ASSERT_TRUE(shows("BoostGuide"));
  EXPECT_TRUE(PlayerController::CanBoost);
  EXPECT_GT(PlayerController::boostTank, 0.9f);
  EXPECT_EQ(findComponent<kv::Canvas>(world(), "GuideCanvas")->sortingOrder, -10)
      << "the prompt goes behind the boost gauge";
  ship->getComponent<kv::Collider>()->setEnabled(true);
  runFrames(1);
  EXPECT_FALSE(colliderOn()) << "kept off every frame of the lesson";
  seconds(8.0);
  ASSERT_TRUE(shows("ReadyGuide"));
  EXPECT_EQ(PlayerController::boostTank, 0.0f) << "the real run fills its own tank";
}

TEST_F(GuideTest, TheHandOverStartsARealRunAndMarksTheGuideSeen) {
  passTheSteeringLesson();
  seconds(22.5);
  PlayerController::totalScore = 480.0f;
  PlayerController::totalKills = 3;
  seconds(1.0);
  ASSERT_FALSE(shows("GuideScreen")) << "the guide's objects are gone";
  EXPECT_FALSE(GuideScreen::GuideMode);
  EXPECT_EQ(textOf("Score"), "00000000");
  EXPECT_EQ(PlayerController::totalScore, 0.0f);
  EXPECT_EQ(PlayerController::totalKills, 0);
  EXPECT_NEAR(controller->flightSpeed, 8.0f, 0.021f) << "at most one ramp step since";
  EXPECT_EQ(kv::Settings::getInt("HasSeenGuide", 0), 1);
  EXPECT_TRUE(colliderOn());

  ASSERT_TRUE(director->activeSelf());
  auto* spawning = director->getComponent<MasterEnemyCreator>();
  EXPECT_TRUE(spawning->enabled());
  const float sector = controller->sectorDistanceTravelled;
  seconds(4.0);
  EXPECT_GT(controller->sectorDistanceTravelled, sector) << "distance counts again";
  EXPECT_TRUE(spawning->spawned) << "the director spawns again";
  EXPECT_GT(controller->flightSpeed, 8.05f) << "and the speed ramp runs";
}

}  // namespace
}  // namespace game::test
