/*
 * Runs carriers with two rockets in front of the ship and checks when their missiles leave, from
 * which point and in which direction. A carrier is spawned relative to the ship, time is stepped
 * forward, and the missiles in the world are then found by the name of their clones. The timing
 * checks stop 0.1 s before and 0.1 s after an expected moment, so they hold without hitting an
 * exact frame. Whether a rocket is still on its carrier is read from the renderer of the matching
 * child.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/ChubbyCatbot.h"
#include "game/enemies/ChubbyRocketLauncher.h"
#include "game/enemies/EnemyShotBehaviour.h"
#include "game/run/SpeedBoost.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// A run with the missile template and twin-rocket carriers to put in front of the ship.
class TwinRocketsTest : public ShooterFixture {
 protected:
  void SetUp() override {
    ShooterFixture::SetUp();
    // Written before the run starts, which loads what play will need.
    writeTemplate("EnemiesAir/ChubbyMissle", R"({ "name": "ChubbyMissle", "tag": "EnemyShot",
      "components": [ { "type": "SphereCollider", "radius": 0.2 }, { "type": "ChubbyMissle" },
                      { "type": "ChubbyMissleSpeed" },
                      { "type": "DestroyAfterTime", "secondsUntilDestroyed": 30 } ] })");
    startRun();
    frames(2);
  }

  // The type name is spliced in twice, into the template path and as the component under test, so
  // one layout serves both kinds of carrier. The children's names must stay "RocketLeft" and
  // "RocketRight", because rocketLook() and the catbot test find them by name.
  kv::SceneObject* carrier(const std::string& type, const kv::Vec3& at) {
    const std::string rocket = R"({ "shape": "box", "size": [0.3, 0.3, 0.6] })";
    // The counter gives each carrier its own path, such as "Enemies/ChubbyRocketLauncher1" and
    // then "Enemies/ChubbyRocketLauncher2" within one test.
    return spawn("Enemies/" + type + std::to_string(++made_),
                 R"({ "name": "Carrier", "tag": "Enemy",
      "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1, 1, 1] } ] } },
        { "type": "MeshRenderer" }, { "type": "BoxCollider", "size": [1, 1, 1] },
        { "type": ")" +
                     type + R"(" } ],
      "children": [
        { "name": "RocketLeft", "position": [0, 0, 0.8], "rotation": [0, -90, 0], "components": [
          { "type": "MeshFilter", "mesh": { "parts": [ )" +
                     rocket + R"( ] } }, { "type": "MeshRenderer" } ] },
        { "name": "RocketRight", "position": [0, 0, -0.8], "rotation": [0, -90, 0], "components": [
          { "type": "MeshFilter", "mesh": { "parts": [ )" +
                     rocket + R"( ] } }, { "type": "MeshRenderer" } ] } ] })",
                 at);
  }

  // Missiles already marked for destruction are left out, so a test may destroy one and count the
  // next launch on its own.
  int missiles() {
    int count = 0;
    world().forEachObject([&](kv::SceneObject& object) {
      if (object.name().str() == "ChubbyMissle(Clone)" && !object.isDestroying()) ++count;
    });
    return count;
  }
  kv::SceneObject* missile() { return world().find("ChubbyMissle(Clone)"); }

  // Nothing is checked for null here: `side` must name a direct child that has a renderer.
  static kv::Renderer& rocketLook(kv::SceneObject& carrier, const char* side) {
    return *carrier.transform().find(side)->object().getComponent<kv::Renderer>();
  }

  kv::Vec3 shipAt() { return ship().transform().position(); }

 private:
  int made_ = 0;
};

TEST_F(TwinRocketsTest, ALauncherFiresLeftAfterOneSecondRightAfterThreeAtTheShipAndLevel) {
  kv::SceneObject* launcher = carrier("ChubbyRocketLauncher", {shipAt().x + 12.0f, 0.75f, 5.0f});
  // The clock reads 0.9 s here and 1.1 s after the next step, either side of the first launch at 1
  // s.
  seconds(0.9f);
  EXPECT_EQ(missiles(), 0);
  seconds(0.2f);
  ASSERT_EQ(missiles(), 1);
  kv::SceneObject* fired = missile();
  EXPECT_NEAR(fired->transform().position().y, 1.75f, 1e-3f) << "from the carrier's top";
  const kv::Vec3 velocity = fired->getComponent<kv::Rigidbody>()->velocity();
  EXPECT_EQ(velocity.y, 0.0f) << "the ship flies lower, the missile stays level";
  EXPECT_LT(velocity.x, 0.0f);
  EXPECT_LT(velocity.z, 0.0f) << "across towards the ship";
  EXPECT_NE(fired->getComponent<EnemyShotBehaviour>(), nullptr);
  EXPECT_FALSE(rocketLook(*launcher, "RocketLeft").enabled()) << "the left rocket has left";
  EXPECT_TRUE(rocketLook(*launcher, "RocketRight").enabled());
  world().destroy(fired);  // before it reaches the ship
  // 1.1 + 1.8 gives 2.9 s, still before the second launch; the 0.2 s that follow lead to 3.1 s.
  seconds(1.8f);
  EXPECT_EQ(missiles(), 0);
  seconds(0.2f);
  EXPECT_EQ(missiles(), 1) << "the right rocket, 3 s after the carrier came";
  EXPECT_FALSE(rocketLook(*launcher, "RocketRight").enabled());
  world().destroy(missile());
  // 3.1 + 2.0 gives 5.1 s, just past the return of the left rocket at 1 + 4 = 5 s.
  seconds(2.0f);
  EXPECT_TRUE(rocketLook(*launcher, "RocketLeft").enabled()) << "back 4 s after it left";
}

TEST_F(TwinRocketsTest, ACarrierTooCloseOrOffScreenFiresNothingButItsRocketsComeBack) {
  const kv::Vec3 places[] = {{shipAt().x + 1.5f, 0.75f, 3.0f}, {shipAt().x + 80.0f, 0.75f, 3.0f}};
  for (const kv::Vec3& at : places) {
    kv::SceneObject* launcher = carrier("ChubbyRocketLauncher", at);
    // No launch will hide the rocket here, so it is hidden by hand; seeing it again proves that
    // the return runs even when the firing was skipped.
    rocketLook(*launcher, "RocketLeft").setEnabled(false);
    seconds(4.9f);  // the skipped firing was at 1 s
    EXPECT_FALSE(rocketLook(*launcher, "RocketLeft").enabled()) << at.x;
    seconds(0.2f);
    EXPECT_TRUE(rocketLook(*launcher, "RocketLeft").enabled()) << at.x;
    EXPECT_EQ(missiles(), 0) << at.x;
    world().destroy(launcher);
  }
}

TEST_F(TwinRocketsTest, ACatbotLaunchesStraightLeftFromTheRocketAndBoostsSweepItsMissiles) {
  kv::SceneObject* catbot = carrier("ChubbyCatbot", {shipAt().x + 12.0f, 2.0f, 4.0f});
  seconds(1.1f);
  kv::SceneObject* fired = missile();
  ASSERT_NE(fired, nullptr);
  const kv::Vec3 rocket = catbot->transform().find("RocketLeft")->position();
  // The two rockets sit 1.6 apart along the carrier's z (0.8 and -0.8), so a tolerance of 0.2
  // tells the left one from the right.
  EXPECT_NEAR(fired->transform().position().z, rocket.z, 0.2f) << "from the left rocket";
  const kv::Vec3 velocity = fired->getComponent<kv::Rigidbody>()->velocity();
  EXPECT_EQ(velocity.z, 0.0f);
  EXPECT_NEAR(velocity.x, -ship().getComponent<PlayerController>()->flightSpeed, 0.05f);
  EXPECT_NE(fired->getComponent<EnemyShotBehaviour>(), nullptr);

  // The rocket points along -x: while the ship boosts its missile rushes on at 30 units a second.
  const float x = fired->transform().position().x;
  ship().addComponent<SpeedBoost>();
  seconds(0.5f);
  // Half a second at the missile's own velocity, plus 30 * 0.5 = 15 units to the left from the
  // boost. At a velocity of -8, for example, the expected shift is -4 - 15 = -19.
  EXPECT_NEAR(fired->transform().position().x - x, velocity.x * 0.5f - 15.0f, 0.5f);
}

}  // namespace
}  // namespace game::test
