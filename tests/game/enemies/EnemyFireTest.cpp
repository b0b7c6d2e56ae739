/*
 * Runs enemy guns, their shots, a turret and two stage hazards inside a live run and checks when
 * they fire, how shots travel and when hazards switch themselves off. The fixture starts the run,
 * fills the enemy shot pool with one template and offers a helper that places a gun. The tests
 * then advance the clock and look for a flying shot by its tag, so they see the result of gun,
 * pool and shot together. Timings assume 90 frames a second. Positions are mostly set relative to
 * the ship, since range and aim depend on where it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/FacePlayer.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/RadarObstacle.h"
#include "game/enemies/RailTurret.h"
#include "game/run/SpeedBoost.h"
#include "game/stage/StageColours.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// A run with the enemy shot pool, and guns to put in front of the ship.
class EnemyFireFixture : public ShooterFixture {
 protected:
  // The order matters: the run has to be going before the ship can settle, and the template has to
  // be written before it can be loaded into the pool. The pool's settings are complete before the
  // last frame runs, so its first frame already finds the template and the warm amount.
  void SetUp() override {
    ShooterFixture::SetUp();
    startRun();
    frames(2);  // the ship settles at its flying height
    writeTemplate("EnemyShots/Shot", R"({ "name": "Shot", "tag": "EnemyShot", "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "sphere", "radius": 0.2 } ] } },
      { "type": "MeshRenderer" },
      { "type": "SphereCollider", "radius": 0.2 },
      { "type": "GenericObstacleMove" },
      { "type": "ReturnToPoolAfterTimeBullet", "Pool": "EnemyShotPool" } ] })");
    kv::SceneObject* holder = world().createObject("EnemyShotPool");
    pool = holder->addComponent<GenericObjectPooler>();
    pool->warmAmount = 4;
    pool->objectsToPool.push_back(
        {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate("EnemyShots/Shot")),
         "EnemyShots/Shot"});
    frames(1);
  }

  // Places a gun at `at` and returns its shooter, which the scene owns. `aim` is written into the
  // template text itself, so the counter gives each gun a template path of its own ("Guns/G1",
  // "Guns/G2") and two guns with different settings never share one.
  EnemyShoot& gun(const kv::Vec3& at, bool aim) {
    ++guns_;
    kv::SceneObject* made = spawn("Guns/G" + std::to_string(guns_),
                                  R"({ "name": "Gun", "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1, 1, 1] } ] } },
      { "type": "MeshRenderer" },
      { "type": "EnemyShoot", "aimAtPlayer": )" +
                                      std::string(aim ? "true" : "false") + " } ] }",
                                  at);
    return *made->getComponent<EnemyShoot>();
  }

  kv::Vec3 shipAt() { return ship().transform().position(); }

  // The shot out of the pool, if one is flying.
  kv::SceneObject* shotInFlight() { return world().findWithTag(tags::EnemyShot); }

  // Runs frames until a shot is out (at most `limit` seconds); the frame it appeared in is the
  // last one run.
  kv::SceneObject* untilFired(float limit = 3.0f) {
    // The limit is turned into frames at 90 a second, so the default 3 seconds allows 270 tries.
    // Running out gives null, which is why callers assert on the result before using it.
    for (int frame = 0; frame < static_cast<int>(limit * 90.0f); ++frame) {
      frames(1);
      if (kv::SceneObject* shot = shotInFlight()) return shot;
    }
    return nullptr;
  }

  GenericObjectPooler* pool = nullptr;

 private:
  int guns_ = 0;
};

// The two distances sit on either side of the limit and show that it belongs to the firing side:
// at 2.9 units the shot goes back to the pool, at exactly 3.0 it flies.
TEST_F(EnemyFireFixture, AGunCloserThanThreeUnitsAheadGivesItsShotStraightBack) {
  const std::pair<float, bool> cases[] = {{2.9f, false}, {3.0f, true}};
  for (const auto& [ahead, fires] : cases) {
    // Beside the ship's line, so that a shot drifting back does not hit it.
    EnemyShoot& shooter = gun({shipAt().x + ahead, 2.0f, 6.0f}, false);
    // With the first shot due at 1.5 s, a wait of 2.5 s leaves the reload timer near 1.0, inside
    // the 1.1 checked below. A gun that never restarted its timer would show far more.
    seconds(2.5f);
    EXPECT_EQ(shotInFlight() != nullptr, fires) << ahead << " units ahead";
    // Either way a shot was taken at 1.5 s and the reload started again.
    EXPECT_LT(shooter.timeSinceLastFire, 1.1f) << ahead << " units ahead";
    // The gun goes first, so that it cannot fire again during the wait and leave a shot that the
    // next case would mistake for its own.
    world().destroy(&shooter.object());
    seconds(4.0f);  // shots out return to the pool
  }
}

// The checks fall at 1.4 s and 1.4 + 0.2 = 1.6 s, which pins the first shot to within a tenth of a
// second of 1.5 s.
TEST_F(EnemyFireFixture, ANewGunFiresItsFirstShotOneAndAHalfSecondsAfterItStarts) {
  gun({10.0f, 2.0f, 6.0f}, false);
  seconds(1.4f);
  EXPECT_EQ(shotInFlight(), nullptr);
  seconds(0.2f);
  EXPECT_NE(shotInFlight(), nullptr);
}

TEST_F(EnemyFireFixture, ADriftingShotLeavesTheGunAndMovesLeftWithTheStage) {
  gun({10.0f, 2.0f, 6.0f}, false);
  kv::SceneObject* shot = untilFired();
  ASSERT_NE(shot, nullptr);
  // Having no rigidbody is what tells a drifting shot from an aimed one: it is carried by its
  // stage movement, not by a velocity.
  EXPECT_EQ(shot->getComponent<kv::Rigidbody>(), nullptr);
  const float x = shot->transform().position().x;
  frames(9);
  EXPECT_LT(shot->transform().position().x, x);
  EXPECT_FLOAT_EQ(shot->transform().position().z, 6.0f);
}

// The gun shares the ship's height and depth, so the direction to the ship is exactly (-1, 0, 0)
// and the whole speed appears in x. That speed is 0.875 of the flight speed: a ship flying at 8
// would give a velocity of -7.
TEST_F(EnemyFireFixture, AnAimedShotFliesStraightAtTheShipAndStaysLevel) {
  gun({shipAt().x + 10.0f, shipAt().y, shipAt().z}, true);
  kv::SceneObject* shot = untilFired();
  ASSERT_NE(shot, nullptr);
  const float flightSpeed = runtime->pc->flightSpeed;
  const auto* body = shot->getComponent<kv::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->velocity().x, -flightSpeed * 0.875f, 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
  EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
}

TEST_F(EnemyFireFixture, AShotAimedFromAboveNeverChangesHeight) {
  gun({shipAt().x + 12.0f, 4.0f, 3.0f}, true);
  kv::SceneObject* shot = untilFired();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getComponent<kv::Rigidbody>()->velocity().y, 0.0f);
  // The velocity above is only the value at launch. Following the position for 20 frames also
  // catches gravity or anything else that would pull the shot down later.
  for (int frame = 0; frame < 20; ++frame) {
    frames(1);
    EXPECT_NEAR(shot->transform().position().y, 4.0f, 1e-4f);
  }
}

// Carrying a SpeedBoost component is what marks the ship as boosting. Three seconds is twice the
// wait for a first shot, so silence here cannot be put down to a gun that was not ready yet.
TEST_F(EnemyFireFixture, GunsHoldFireWhileTheShipBoosts) {
  ship().addComponent<SpeedBoost>();
  gun({10.0f, 2.0f, 6.0f}, false);
  seconds(3.0f);
  EXPECT_EQ(shotInFlight(), nullptr);
}

TEST_F(EnemyFireFixture, ABoostSweepsAimedShotsAwayAtThirtyUnitsASecond) {
  gun({shipAt().x + 25.0f, shipAt().y, 4.0f}, true);
  kv::SceneObject* shot = untilFired();
  ASSERT_NE(shot, nullptr);
  // The shot's own speed is read before the boost begins, so the sweep can be told apart from it.
  const float drift = shot->getComponent<kv::Rigidbody>()->velocity().x;
  ship().addComponent<SpeedBoost>();
  const float x = shot->transform().position().x;
  seconds(0.5f);
  // The sweep adds to the shot's own flight: 30 units a second for half a second is the 15
  // subtracted here. With a drift of -7 the shot would move -3.5 - 15 = -18.5. The tolerance of
  // 0.4 is slightly more than one frame of sweep, 30 / 90 = 0.33.
  EXPECT_NEAR(shot->transform().position().x - x, drift * 0.5f - 15.0f, 0.4f);
}

// The limit itself counts as too close, so a turret at 3.0 no longer tracks and is expected to
// face straight left. A dot product above 0.999 allows an error of about 2.5 degrees.
TEST_F(EnemyFireFixture, ATurretFacesTheShipUntilItIsWithinThreeUnits) {
  const std::pair<float, bool> cases[] = {
      {10.0f, true}, {3.5f, true}, {3.0f, false}, {1.0f, false}};
  for (const auto& [ahead, tracks] : cases) {
    kv::SceneObject* turret = world().createObject("Turret");
    turret->transform().setPosition({shipAt().x + ahead, 2.0f, 4.0f});
    turret->addComponent<FacePlayer>();
    seconds(2.0f);
    const kv::Vec3 expected =
        tracks ? glm::normalize(shipAt() - turret->transform().position()) : kv::Vec3(-1, 0, 0);
    EXPECT_GT(glm::dot(turret->transform().forward(), expected), 0.999f) << ahead << " ahead";
    world().destroy(turret);
  }
}

TEST_F(EnemyFireFixture, ARailTurretRetiresWhenItsTurretIsOffScreenAndComesBackWhole) {
  kv::SceneObject* hazard =
      spawn("Hazards/Rail", R"({ "name": "Rail", "components": [ { "type": "RailTurret" } ],
    "children": [
      { "name": "Rail", "components": [ { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } },
                                        { "type": "MeshRenderer" } ] },
      { "name": "WallTurret", "children": [
        { "name": "RailTurret", "components": [ { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } },
                                                { "type": "MeshRenderer" } ] } ] } ] })",
            {10.0f, 0.0f, 0.0f});
  kv::SceneObject& turret = hazard->transform().find("WallTurret/RailTurret")->object();
  // The wait runs just past the first visibility check, and the 4 seconds after the move take in
  // the next one. Moving the hazard between the two makes its position the only thing that
  // differs.
  seconds(4.2f);
  EXPECT_TRUE(hazard->activeSelf()) << "on screen at the first check";
  hazard->transform().setPosition({500.0f, 0.0f, 0.0f});
  seconds(4.0f);
  EXPECT_FALSE(hazard->activeSelf());
  turret.setActive(false);  // shot down during that use
  hazard->transform().find("Rail")->object().setActive(false);
  hazard->setActive(true);  // taken from the pool again
  // `activeSelf` reads each part's own switch, so this proves that the hazard turned its parts
  // back on; merely reactivating the parent would leave both flags off.
  EXPECT_TRUE(turret.activeSelf());
  EXPECT_TRUE(hazard->transform().find("Rail")->object().activeSelf());
}

TEST_F(EnemyFireFixture, ARadarTakesAStageAccentAndRetiresWhenBothEndsAreOffScreen) {
  // The stage has to exist and have run a frame before the radar is spawned, because the radar's
  // accent comes from the palette chosen then.
  kv::SceneObject* ground = world().createObject(names::Stage);
  ground->addComponent<StageColours>();
  frames(1);  // the stage picks its palette when it starts
  const char* part = R"({ "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } })";
  kv::SceneObject* radar =
      spawn("Hazards/Radar",
            std::string(R"({ "name": "Radar", "components": [ { "type": "RadarObstacle" } ],
    "children": [
      { "name": "First", "components": [ )") +
                part + R"(, { "type": "MeshRenderer" } ] },
      { "name": "Dish", "components": [ )" +
                part + R"(,
        { "type": "MeshRenderer", "materials": [ { "color": "#102030" }, { "color": "#405060" } ] } ] },
      { "name": "Last", "position": [30, 0, 0], "components": [ )" +
                part + R"(, { "type": "MeshRenderer" } ] } ] })",
            {0.0f, 0.0f, 0.0f});
  const auto* colours = ground->getComponent<StageColours>();
  const kv::Color accent =
      radar->transform().find("Dish")->object().getComponent<kv::Renderer>()->color(1);
  // Any palette entry is accepted, so the test does not depend on which accent was picked.
  bool fromPalette = false;
  for (const kv::Color& entry : colours->ComplimentaryColours)
    fromPalette = fromPalette || entry == accent;
  EXPECT_TRUE(fromPalette);
  const kv::SceneObject* original = scratch.engine().resources().loadTemplate("Hazards/Radar");
  EXPECT_EQ(radar->transform().find("Dish")->object().getComponent<kv::Renderer>()->color(0),
            original->transform().find("Dish")->object().getComponent<kv::Renderer>()->color(0))
      << "the first material keeps its colour";
  // Only its first part off screen: it stays.
  radar->transform().setPosition({-50.0f, 0.0f, 0.0f});
  // The last part sits 30 units to the right of the root, so with the root at -50 the ends are at
  // -50 and -20. At 500 they are at 500 and 530, both out of view.
  seconds(4.2f);
  EXPECT_TRUE(radar->activeSelf());
  radar->transform().setPosition({500.0f, 0.0f, 0.0f});
  seconds(4.0f);
  EXPECT_FALSE(radar->activeSelf());
}

}  // namespace
}  // namespace game::test
