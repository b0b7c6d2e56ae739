#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Text.h"
#include "game/continuation/AdvertHandler.h"
#include "game/enemies/FormationSpawner.h"
#include "game/run/CameraShake.h"
#include "game/run/SpeedBoost.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/PowerupInvincible.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

class PlayerShipTest : public test::RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
  }

  kv::Vec3 shipAt() const { return ship->transform().position(); }

  std::string textOf(const char* name) {
    kv::SceneObject* object = world().find(name);
    return object ? object->getComponent<kv::Text>()->text() : "(none)";
  }

  // Every spawner on a spawn point, by kind, and whether each is on.
  template <class Spawner>
  std::vector<bool> activeFlags() {
    std::vector<kv::SceneObject*> points;
    world().findAllWithTag(tags::SpawnPoint, points);
    std::vector<bool> flags;
    for (kv::SceneObject* point : points) {
      if (auto* spawner = point->getComponent<Spawner>()) flags.push_back(spawner->active);
    }
    return flags;
  }
};

TEST_F(PlayerShipTest, AFreshRunStartsFromZeroButKeepsTheBoostTank) {
  PlayerController::totalScore = 500.0f;
  PlayerController::totalKills = 12;
  PlayerController::coinsCollected = 7;
  PlayerController::boostTank = 0.8f;
  LevelRuntime::currentSector = 9;
  world().reloadActiveScene();
  runFrames(2);
  EXPECT_EQ(PlayerController::totalScore, 0.0f);
  EXPECT_EQ(PlayerController::totalKills, 0);
  EXPECT_EQ(PlayerController::coinsCollected, 0);
  EXPECT_EQ(LevelRuntime::currentSector, 1);
  EXPECT_FLOAT_EQ(PlayerController::boostTank, 0.8f);
}

TEST_F(PlayerShipTest, TheShipFliesAtHeightTwoAndCountsItsDistance) {
  seconds(1.0);
  EXPECT_FLOAT_EQ(shipAt().y, 2.0f);
  // flight speed x frame time / 100 every frame: about 9 / 100 in the first second.
  EXPECT_NEAR(PlayerController::totalDistanceTravelled, 0.09f, 0.002f);
  EXPECT_EQ(PlayerController::totalDistanceTravelledWithoutBoosting,
            PlayerController::totalDistanceTravelled);
}

TEST_F(PlayerShipTest, AFingerOnTheDragPlaneSteersTheShipAndTheMaskStopsIt) {
  seconds(0.5);
  const kv::Vec2 finger = screenPointOver(-4.0f, 4.0f);
  fingers().touch(0, finger);
  runFrames(1);
  for (int frame = 0; frame < 45; ++frame) {
    fingers().touch(0, finger + kv::Vec2(frame % 2 == 0 ? 1.0f : 0.0f, 0.0f));
    runFrames(1);
  }
  // One unit ahead of the point under the finger.
  EXPECT_NEAR(shipAt().z, 4.0f, 0.1f);
  EXPECT_NEAR(shipAt().x, -3.0f, 0.15f);
  EXPECT_NEAR(controller->moveToEndPoint.x, -3.0f, 0.1f);
  EXPECT_FLOAT_EQ(shipAt().y, 2.0f);

  // A jump to a new point is a move; a finger held still afterwards only aims.
  const kv::Vec3 before = shipAt();
  fingers().touch(0, screenPointOver(-4.0f, -3.0f));
  runFrames(1);
  const kv::Vec3 jumped = shipAt();
  EXPECT_LT(jumped.z, before.z);
  runFrames(20);
  EXPECT_EQ(shipAt().z, jumped.z);
  // Lifting the finger rolls the ship level again.
  fingers().lift(0);
  seconds(0.5);
  EXPECT_NEAR(ship->transform().eulerAngles().z, 0.0f, 0.01f);

  // A touch over the mask in the lower right corner does not steer.
  const kv::Vec3 unmasked = shipAt();
  const kv::Vec2 masked = screenPointOver(12.5f, -6.5f);
  fingers().touch(0, masked);
  runFrames(1);
  for (int frame = 0; frame < 20; ++frame) {
    fingers().touch(0, masked + kv::Vec2(frame % 2 == 0 ? 1.0f : 0.0f, 0.0f));
    runFrames(1);
  }
  EXPECT_NEAR(shipAt().x, unmasked.x, 1e-3f);
  EXPECT_NEAR(shipAt().z, unmasked.z, 1e-3f);
}

// A finger whose ray meets nothing (here: touch rays hit no layer at all) leaves a touch that
// begins where it is; a finger that moves keeps heading for the target it had.
TEST_F(PlayerShipTest, AFingerWhoseRayMeetsNothingStartsNoMove) {
  seconds(0.5);
  const kv::Vec2 finger = screenPointOver(-4.0f, 4.0f);
  fingers().touch(0, finger);
  runFrames(3);  // on its way to the target, not there yet
  fingers().lift(0);
  runFrames(1);
  const kv::Vec3 target = controller->moveToEndPoint;
  const kv::Vec3 stopped = shipAt();
  ASSERT_GT(glm::distance(stopped, target), 1.0f);

  controller->layerMask.bits = 0;
  fingers().touch(0, screenPointOver(-4.0f, -3.0f));
  runFrames(1);
  EXPECT_EQ(shipAt(), stopped) << "a touch that begins over nothing changes nothing";
  EXPECT_EQ(controller->moveToEndPoint, target);

  fingers().touch(0, screenPointOver(-4.0f, -2.0f));
  runFrames(1);
  EXPECT_LT(glm::distance(shipAt(), target), glm::distance(stopped, target))
      << "a moving finger keeps the target it had";
  EXPECT_EQ(controller->moveToEndPoint, target);
}

// Changing lane with a finger down pins the ship where the lane puts it; its rotation stays as
// free or as fixed as it was.
TEST_F(PlayerShipTest, ChangingLaneWithAFingerDownFreezesThePositionOnly) {
  using kv::RigidbodyConstraints;
  auto* body = ship->getComponent<kv::Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (const bool rotationFrozen : {true, false}) {
    body->constraints = RigidbodyConstraints::None;
    body->freezeRotation(rotationFrozen);
    fingers().touch(0, screenPointOver(-4.0f, 0.0f));
    runFrames(1);
    controller->ToggleHeight();
    const RigidbodyConstraints frozen = body->constraints;
    EXPECT_EQ(frozen & RigidbodyConstraints::FreezePosition, RigidbodyConstraints::FreezePosition)
        << "rotation frozen before: " << rotationFrozen;
    EXPECT_EQ(frozen & RigidbodyConstraints::FreezeRotation,
              rotationFrozen ? RigidbodyConstraints::FreezeRotation : RigidbodyConstraints::None)
        << "rotation frozen before: " << rotationFrozen;
    controller->ToggleHeight();  // back to the lower lane
    fingers().lift(0);
    runFrames(1);
  }
}

TEST_F(PlayerShipTest, AFingerThatRestedStillSteersToThePointUnderIt) {
  seconds(0.5);
  fingers().touch(0, screenPointOver(-4.0f, 2.0f));
  seconds(3.0);  // resting: every frame only aims
  const kv::Vec2 finger = screenPointOver(-4.0f, -3.0f);
  for (int frame = 0; frame < 45; ++frame) {
    fingers().touch(0, finger + kv::Vec2(frame % 2 == 0 ? 1.0f : 0.0f, 0.0f));
    runFrames(1);
  }
  EXPECT_NEAR(controller->moveToEndPoint.z, -3.0f, 0.1f);
  EXPECT_NEAR(shipAt().z, -3.0f, 0.1f);
}

TEST_F(PlayerShipTest, DraggingBehindTheBoxOnlyReachesItsEdge) {
  const kv::Vec2 finger = screenPointOver(-9.5f, 0.0f);
  fingers().touch(0, finger);
  for (int frame = 0; frame < 60; ++frame) {
    fingers().touch(0, finger + kv::Vec2(frame % 2 == 0 ? 1.0f : 0.0f, 0.0f));
    runFrames(1);
  }
  EXPECT_GE(shipAt().x, controller->boundary.xMin);
  EXPECT_FALSE(controller->isDying);
}

TEST_F(PlayerShipTest, TheTwoStageDeathReportsOnceAndShowsTheRetryScreen) {
  seconds(0.5);
  PlayerController::totalScore = 57.9f;
  PlayerController::totalDistanceTravelled = 12.5f;
  controller->EnemyHit();
  EXPECT_TRUE(controller->isDying);
  EXPECT_FALSE(controller->isDead);
  const std::vector<bool> coinSpawners = activeFlags<CoinFormationSpawner>();
  ASSERT_FALSE(coinSpawners.empty());
  EXPECT_TRUE(std::none_of(coinSpawners.begin(), coinSpawners.end(), [](bool on) { return on; }));
  // A second contact while dying is the final hit at once.
  controller->EnemyHit();
  EXPECT_TRUE(controller->isDead);
  EXPECT_EQ(controller->flightSpeed, 0.0f);
  EXPECT_EQ(kv::SecureSettings::getInt("HighScore", 0), 57);
  seconds(2.2);
  // The routine's own final hit two seconds later is ignored: reported once.
  EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceLifetime", 0.0f), 12.5f);
  ASSERT_NE(world().find(names::RetryUI), nullptr);
  EXPECT_EQ(textOf("RetryUIDistanceText"), "57 POINTS");
  EXPECT_EQ(textOf("RetryUIMilesText"), "12.50 MILES");
}

TEST_F(PlayerShipTest, AContinuedRunGivesTheRecordsEachCoinKillAndMileOnce) {
  seconds(0.5);  // the run has started, and with it the run's statistics
  PlayerController::coinsCollected = 7;
  PlayerController::totalKills = 4;
  controller->EnemyHit();
  seconds(2.2);
  ASSERT_NE(world().find(names::RetryUI), nullptr);
  EXPECT_EQ(kv::SecureSettings::getInt("EnemyKillsLifetime", 0), 4);
  const auto coins = KavorelStoreAssets::COIN_CURRENCY.itemId;
  EXPECT_EQ(GoodsInventory::instance().BalanceOf(coins).valueOr(-1), 7);
  EXPECT_EQ(PlayerController::coinsCollected, 0) << "a continued run counts afresh";
  EXPECT_EQ(textOf("CoinsCollected"), "7");
  seconds(1.5);
  EXPECT_EQ(textOf("Balance"), "7") << "counted up on screen";
  EXPECT_EQ(textOf("CoinsCollected"), "0");

  // Continuing and dying again banks only what was collected since.
  controller->watchedAdvertToResume = true;
  AdvertHandler::WatchRewardAdResume();
  runFrames(2);
  PlayerController::coinsCollected = 2;
  seconds(5.1);  // past the shield of the continued run, picking up whatever coins lie in the lane
  const int sinceContinuing = PlayerController::coinsCollected;
  ASSERT_GE(sinceContinuing, 2);
  controller->EnemyHit();
  seconds(2.2);
  EXPECT_EQ(GoodsInventory::instance().BalanceOf(coins).valueOr(-1), 7 + sinceContinuing);
  EXPECT_EQ(kv::SecureSettings::getInt("CoinsLifetime", 0), 7 + sinceContinuing);
  // The run's distance and kills went on from where they were; the lifetime totals hold the
  // whole run once, and the best distance is the whole run.
  const float runDistance = PlayerController::totalDistanceTravelled;
  EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceLifetime", 0.0f), runDistance);
  EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceHighScore", 0.0f), runDistance);
  EXPECT_EQ(kv::SecureSettings::getInt("EnemyKillsLifetime", 0), PlayerController::totalKills);
}

// A wreck still collects what drifts into it between the final hit (which records the run) and
// the end-of-run screen (which counts the coins): those coins reach the lifetime count as well
// as the balance.
TEST_F(PlayerShipTest, CoinsPickedUpAfterTheFinalHitCountInTheLifetimeToo) {
  seconds(0.5);
  PlayerController::coinsCollected = 5;
  controller->EnemyHit();
  controller->EnemyHit();  // the final hit at once, two seconds before the screen
  ASSERT_TRUE(controller->isDead);
  ++PlayerController::coinsCollected;
  seconds(2.2);
  ASSERT_NE(world().find(names::RetryUI), nullptr);
  const auto coins = KavorelStoreAssets::COIN_CURRENCY.itemId;
  EXPECT_EQ(GoodsInventory::instance().BalanceOf(coins).valueOr(-1), 6);
  EXPECT_EQ(kv::SecureSettings::getInt("CoinsLifetime", 0), 6);
  EXPECT_EQ(textOf("CoinsCollected"), "6");
  seconds(1.5);
  EXPECT_EQ(textOf("Balance"), "6");
}

TEST_F(PlayerShipTest, ShieldedOrBoostingTheFirstHitDoesNothing) {
  ship->addComponent<PowerupInvincible>();
  controller->EnemyHit();
  EXPECT_FALSE(controller->isDying);
}

TEST_F(PlayerShipTest, ContinuingRestoresTheRunWithFiveSecondsOfShield) {
  seconds(3.0);
  const float speed = controller->flightSpeed;
  controller->EnemyHit();
  seconds(3.0);
  ASSERT_TRUE(controller->isDead);
  ASSERT_NE(world().find(names::RetryUI), nullptr);
  const float distance = PlayerController::totalDistanceTravelled;

  controller->watchedAdvertToResume = true;
  AdvertHandler::WatchRewardAdResume();
  EXPECT_FALSE(controller->isDying);
  EXPECT_FALSE(controller->isDead);
  EXPECT_EQ(controller->flightSpeed, speed);
  ASSERT_NE(ship->getComponent<PowerupInvincible>(), nullptr);
  EXPECT_EQ(PlayerController::totalDistanceTravelled, distance) << "nothing of the run is lost";
  runFrames(2);
  EXPECT_EQ(world().find(names::RetryUI), nullptr);
  EXPECT_NEAR(shipAt().x, -5.0f, 0.05f);
  EXPECT_FLOAT_EQ(shipAt().y, 2.0f);
  EXPECT_NEAR(shipAt().z, 0.0f, 0.05f);

  const std::vector<bool> coins = activeFlags<CoinFormationSpawner>();
  const std::vector<bool> obstacles = activeFlags<GenericObstacleCreator>();
  ASSERT_FALSE(coins.empty());
  EXPECT_TRUE(std::none_of(coins.begin(), coins.end(), [](bool on) { return on; }));
  EXPECT_FALSE(obstacles.empty());
  EXPECT_TRUE(std::all_of(obstacles.begin(), obstacles.end(), [](bool on) { return on; }));

  controller->EnemyHit();
  EXPECT_FALSE(controller->isDying) << "shielded";
  seconds(5.1);
  EXPECT_EQ(ship->getComponent<PowerupInvincible>(), nullptr);
  EXPECT_TRUE(ship->getComponent<kv::Collider>()->enabled());
}

TEST_F(PlayerShipTest, TheSpeedRampStepsEverySecondAndPausesWhileBoosting) {
  // Shielded: whatever flies in over these seconds must not end the run being timed.
  ship->addComponent<PowerupInvincible>();
  auto* director = world().find(names::MasterEnemyCreator)->getComponent<MasterEnemyCreator>();
  const float spawnTime = director->SpawnTime;
  seconds(10.05);
  EXPECT_NEAR(controller->flightSpeed, 9.0f + 10 * 0.02f, 1e-4f);
  EXPECT_NEAR(director->SpawnTime, spawnTime - 10 * 0.003f, 1e-5f);
  auto* boost = ship->addComponent<SpeedBoost>();
  seconds(3.0);
  world().destroy(boost);
  runFrames(1);
  EXPECT_NEAR(controller->flightSpeed, 9.0f + 10 * 0.02f, 1e-4f) << "the boost gave the speed back";
  seconds(2.0);
  EXPECT_NEAR(controller->flightSpeed, 9.0f + 12 * 0.02f, 1e-4f) << "and the ramp went on";
}

TEST_F(PlayerShipTest, TheDoomingHitJoltsTheCameraAndTheWreckIsGoneBeforeTheRetryScreen) {
  kv::SceneObject* camera = world().find(names::Camera);
  ASSERT_NE(camera, nullptr);
  const kv::Vec3 rest = camera->transform().localPosition();
  const auto drawnParts = [&] {
    std::vector<kv::Renderer*> renderers;
    ship->getComponentsInChildren(renderers);
    return std::count_if(renderers.begin(), renderers.end(),
                         [](const kv::Renderer* r) { return r->enabled(); });
  };
  const auto drawnWhole = drawnParts();
  ASSERT_GT(drawnWhole, 0);
  // Once alone, once over a long shake already running: either way one shake, and the camera
  // ends where it rests rather than where a second shake found it.
  for (bool underway : {false, true}) {
    SCOPED_TRACE(underway ? "over a running shake" : "alone");
    CameraShake* running = underway ? CameraShake::shakeCamera(world(), 0.1f, 100.0f) : nullptr;
    seconds(0.2);
    controller->EnemyHit();
    float furthest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {
      runFrames(1);
      furthest = std::max(furthest, glm::length(camera->transform().localPosition() - rest));
      std::vector<CameraShake*> shakes;
      camera->getComponents(shakes);
      EXPECT_EQ(shakes.size(), 1u);
    }
    EXPECT_GT(furthest, 0.15f) << "a jolt harder than a boost's tremble";
    if (running) running->stopAtRest();
    seconds(2.5);
    ASSERT_TRUE(controller->isDead);
    EXPECT_NE(world().find(names::RetryUI), nullptr);
    EXPECT_EQ(camera->getComponent<CameraShake>(), nullptr);
    EXPECT_EQ(camera->transform().localPosition(), rest);
    EXPECT_EQ(drawnParts(), 0) << "nothing of the ship is drawn under the retry screen";
    controller->ResumePlay();
    seconds(5.5);  // the continued run's shield runs out
    EXPECT_EQ(drawnParts(), drawnWhole) << "a continued run flies the whole ship again";
  }
}

}  // namespace
}  // namespace game
