/*
 * Checks the ship that flies itself behind the home screen: its shield, the box it stays in, how
 * it picks its next target and how the demonstration ends. The fixture starts the game through the
 * store's entry point and takes the ship, its controller and its DemoMode from the scene that
 * comes up. Some tests let frames run and watch the ship, while the targeting test places things
 * ahead, calls SetMoveTo() directly and reads moveToPoint, so the choice is judged apart from the
 * flight.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/common/FindComponent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/guide/DemoMode.h"
#include "game/run/Menu.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/PowerupInvincible.h"
#include "game/store/StoreInit.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {
namespace {

// The home screen over the game scene, with the ship flying the demonstration.
class DemoModeTest : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    StoreInit::StartGame();
    runFrames(3);
    ASSERT_TRUE(shows("HomeScreen"));
    ship = world().findWithTag(tags::Player);
    controller = ship->getComponent<PlayerController>();
    demo = ship->getComponent<DemoMode>();
    ASSERT_NE(demo, nullptr);
  }

  // Looked up afresh on each call, because the shield is replaced during a test and a stored
  // pointer would go stale.
  PowerupInvincible* shield() { return keptComponent<PowerupInvincible>(*ship); }

  // A thing of the stage: a box of `size` at `at`, tagged `tag`.
  kv::SceneObject* place(const char* tag, const kv::Vec3& at, const kv::Vec3& size) {
    // The caller destroys the returned object; left in the world, it would weigh on the next
    // choice of target.
    kv::SceneObject* thing = world().createObject("Thing");
    thing->setTag(tag);
    thing->transform().setPosition(at);
    thing->addComponent<kv::BoxCollider>()->size = size;
    return thing;
  }

  DemoMode* demo = nullptr;
};

TEST_F(DemoModeTest,
       TheDemoShipIsShieldedForAsLongAsItFliesAndGetsANewShieldTheFrameAfterLosingOne) {
  EXPECT_TRUE(DemoMode::DemoModeOn);
  ASSERT_NE(shield(), nullptr);
  EXPECT_EQ(shield()->invincibleTime, DemoMode::kShieldSeconds);

  world().destroy(shield());  // removed
  runFrames(2);
  ASSERT_NE(shield(), nullptr);
  EXPECT_EQ(shield()->invincibleTime, DemoMode::kShieldSeconds);

  shield()->DisableInvincibility();  // ran out
  runFrames(2);
  ASSERT_NE(shield(), nullptr);
  // The hit is delivered by a direct call, so the check rests on the shield and not on staging a
  // collision.
  controller->EnemyHit();
  EXPECT_FALSE(controller->isDying);

  // Only the DemoMode component is removed and the ship stays, so the flag and the shield must be
  // cleared by the component's own end.
  world().destroy(demo);
  runFrames(2);
  EXPECT_FALSE(DemoMode::DemoModeOn);
  EXPECT_EQ(shield(), nullptr) << "the demonstration's shield goes with it";
}

TEST_F(DemoModeTest, TheDemoShipFliesAboutInItsBoxFiresAndEarnsNothing) {
  const float speed = controller->flightSpeed;
  const kv::Vec3 start = ship->transform().position();
  std::set<int> lanesVisited;
  for (int second = 0; second < 12; ++second) {
    seconds(1.0);
    const kv::Vec3 at = ship->transform().position();
    EXPECT_GE(at.x, -10.0f - 1e-3f);
    EXPECT_LE(at.x, 0.0f + 1e-3f);
    EXPECT_NEAR(at.y, 2.0f, 0.6f);
    EXPECT_GE(at.z, -7.0f - 1e-3f);
    EXPECT_LE(at.z, 6.0f + 1e-3f);
    // Positions are rounded to whole lanes, so -2.4 and -1.8 both count as lane -2 and small
    // drifts do not pass for wandering.
    lanesVisited.insert(static_cast<int>(std::lround(at.z)));
  }
  EXPECT_GE(lanesVisited.size(), 3u) << "it wanders across the lane";
  EXPECT_NE(ship->transform().position(), start);
  EXPECT_EQ(controller->flightSpeed, speed) << "the ramp waits while the demonstration flies";

  // An enemy ahead, in the ship's line: shot down (or rammed by the shield), for nothing.
  auto* air = findComponent<GenericObstacleCreator>(world(), "Air Spawn Standalone");
  ASSERT_NE(air, nullptr);
  kv::SceneObject* enemy = air->Create("Level1");
  ASSERT_NE(enemy, nullptr);
  const kv::Vec3 at = ship->transform().position();
  enemy->transform().setPosition({at.x + 4.0f, at.y, at.z});
  // Aiming the ship at the spot where it already is keeps it in line with the enemy placed 4 units
  // ahead.
  demo->moveToPoint = at;
  // Stops as soon as the enemy is switched off, and gives up after 180 frames, which is 2 s at 90
  // frames a second.
  for (int frame = 0; frame < 180 && enemy->activeSelf(); ++frame) runFrames(1);
  EXPECT_FALSE(enemy->activeSelf()) << "the demonstration shoots";
  EXPECT_EQ(PlayerController::totalScore, 0.0f);
  EXPECT_EQ(PlayerController::totalKills, 0);
}

// Where the demo ship heads next, by what lies ahead of it, as a player would choose.
TEST_F(DemoModeTest, ItHeadsForCoinsAndEnemiesAndKeepsOutOfWhatBlocksTheLane) {
  quietStage();
  struct Case {
    const char* what;
    const char* tag;
    kv::Vec3 offset;  // from the ship, along x; z as is
    kv::Vec3 size;
    float zFrom;  // where the chosen lane must lie
    float zTo;
  };
  // The obstacle is 10 deep around z = -2 and so covers -7 to 3. The ship's box ends at 6, which
  // leaves only the strip above 3, and the lower bound of 4.5 also asks for 1.5 units of clearance
  // from the edge.
  const Case cases[] = {
      {"a coin", "Coin", {6.0f, 0.0f, 4.0f}, {1.3f, 1.3f, 0.3f}, 3.5f, 4.5f},
      {"an enemy", "Enemy", {9.0f, 0.0f, -3.0f}, {1.5f, 1.0f, 1.5f}, -3.5f, -2.5f},
      {"an obstacle across most of the lane",
       "Obstacle",
       {5.0f, 0.0f, -2.0f},
       {2.0f, 3.0f, 10.0f},
       4.5f,
       6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kv::Vec3 at = ship->transform().position();
    // Each case starts from the middle lane, so the target chosen in the case before cannot pass
    // for the answer to this one.
    demo->moveToPoint = {at.x, at.y, 0.0f};
    kv::SceneObject* thing = place(c.tag, {at.x + c.offset.x, 2.0f, c.offset.z}, c.size);
    demo->SetMoveTo();
    EXPECT_GE(demo->moveToPoint.z, c.zFrom);
    EXPECT_LE(demo->moveToPoint.z, c.zTo);
    EXPECT_GE(demo->moveToPoint.x, -10.0f);
    EXPECT_LE(demo->moveToPoint.x, 0.0f);
    EXPECT_EQ(demo->moveToPoint.y, 2.0f);
    world().destroy(thing);
    // A frame runs after the destruction so that the thing is gone before the next one is placed.
    runFrames(1);
  }

  // A coin behind the obstacle is not worth flying through it.
  const kv::Vec3 at = ship->transform().position();
  demo->moveToPoint = {at.x, at.y, 0.0f};
  kv::SceneObject* wall = place("Obstacle", {at.x + 5.0f, 2.0f, -2.0f}, {2.0f, 3.0f, 10.0f});
  // The coin lies in the middle of the span the wall covers and 3 units further on, so heading for
  // it would give z near -2 instead of 4.5 or more.
  kv::SceneObject* coin = place("Coin", {at.x + 8.0f, 2.0f, -2.0f}, {1.3f, 1.3f, 0.3f});
  demo->SetMoveTo();
  EXPECT_GE(demo->moveToPoint.z, 4.5f);
  world().destroy(wall);
  world().destroy(coin);
  runFrames(1);

  // A powerup (which floats without a collider) is worth more than a coin; once it is gone,
  // the next choice forgets it.
  const kv::SceneObject* pickupTemplate =
      kv::Resources::current().loadTemplate("Powerups/WeaponPowerup");
  ASSERT_NE(pickupTemplate, nullptr);
  for (int round = 0; round < 2; ++round) {
    const kv::Vec3 from = ship->transform().position();
    demo->moveToPoint = {from.x, from.y, 0.0f};
    kv::SceneObject* pickup =
        world().instantiate(*pickupTemplate, {from.x + 7.0f, 2.0f, -5.0f}, kv::kIdentityRotation);
    // The bait is as far ahead as the powerup but nearer to the middle lane (3 against 5), so
    // choosing z = -5 shows that worth outweighs nearness.
    kv::SceneObject* bait = place("Coin", {from.x + 7.0f, 2.0f, 3.0f}, {1.3f, 1.3f, 0.3f});
    demo->SetMoveTo();
    EXPECT_NEAR(demo->moveToPoint.z, -5.0f, 0.5f) << "round " << round;
    world().destroy(pickup);
    world().destroy(bait);
    runFrames(1);
  }
}

TEST_F(DemoModeTest, HowToPlayLeavesTheHomeScreenForARunThatShowsTheGuide) {
  ASSERT_TRUE(tap("OptionsButton"));
  ASSERT_TRUE(tap("HowToPlayButton"));
  runFrames(3);
  EXPECT_FALSE(shows("HomeScreen"));
  EXPECT_TRUE(shows("GuideScreen"));
  EXPECT_FALSE(DemoMode::DemoModeOn);
  // The fallback of 1 matters: were the key not stored at all, the call would return 1 and the
  // check would fail, so this proves that 0 was written.
  EXPECT_EQ(kv::Settings::getInt("HasSeenGuide", 1), 0) << "until the guide hands over";
}

}  // namespace
}  // namespace game::test
