#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/run/BoxInView.h"
#include "game/run/CameraShake.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

class ShipInViewTest : public test::RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
  }

  // The screen x, in pixels, of the left end of the ship's hull as drawn: below 0 it is (partly)
  // off the screen.
  float hullLeftPixel() const {
    const kv::Bounds hull = ship->getComponent<kv::Renderer>()->bounds();
    return kv::Camera::main()->worldToScreenPoint({hull.min().x, 2.0f, hull.center.z}).x;
  }

  // A boulder on the ship's line, carried towards it with the stage like every obstacle.
  void placeBoulderAhead(float distance) {
    const kv::SceneObject* boulder =
        kv::Resources::current().loadTemplate("Obstacles/boulder_lvl1");
    ASSERT_NE(boulder, nullptr);
    const kv::Vec3 at = ship->transform().position();
    world().instantiate(*boulder, {at.x + distance, 0.0f, at.z - 0.3f}, kv::kIdentityRotation);
  }
};

// A still ship in front of an obstacle is pushed back; it used to be carried off the left edge
// and destroyed there by going out of sight. It is held at the edge, in view, and crushed there.
TEST_F(ShipInViewTest, AShipPushedBackIsDestroyedAtTheScreensEdgeInView) {
  seconds(0.5);
  placeBoulderAhead(4.0f);
  float leftmostAlive = std::numeric_limits<float>::max();
  float atTheHit = 0.0f;
  for (int frame = 0; frame < 400 && !controller->isDying; ++frame) {
    runFrames(1);
    if (controller->isDying) {
      atTheHit = hullLeftPixel();
    } else {
      leftmostAlive = std::min(leftmostAlive, hullLeftPixel());
    }
  }
  ASSERT_TRUE(controller->isDying) << "the boulder never pushed the ship back";
  EXPECT_GE(leftmostAlive, 0.0f) << "the living ship went off the screen";
  EXPECT_GE(atTheHit, -0.5f) << "the blow came with the ship off the screen";
  EXPECT_LT(atTheHit, 40.0f) << "destroyed away from the edge, so not by being crushed there";
}

// Steering to the left edge, or beyond it with the keys, stops the ship there, whole and alive;
// the edge that comes back in when a wider view (a boost's) narrows moves the ship with it
// rather than counting as a push.
TEST_F(ShipInViewTest, SteeringAndAZoomKeepTheShipOnTheScreenAlive) {
  seconds(0.5);
  engine->input().scripted().pressKey(kv::Key::Left);
  seconds(2.0);
  engine->input().scripted().releaseKey(kv::Key::Left);
  runFrames(2);
  EXPECT_GE(hullLeftPixel(), 0.0f);
  EXPECT_LT(hullLeftPixel(), 40.0f) << "the keys should reach the edge";
  EXPECT_FALSE(controller->isDying);

  kv::Camera* camera = kv::Camera::main();
  camera->orthographicSize -= 0.5f;
  runFrames(3);
  EXPECT_GE(hullLeftPixel(), 0.0f);
  EXPECT_FALSE(controller->isDying);
}

// The limits follow the camera's rest position, so a shaking camera does not shake the ship.
TEST_F(ShipInViewTest, TheBoxInViewIgnoresACameraShake) {
  const kv::Camera& camera = *kv::Camera::main();
  const Boundary atRest = boxInView(controller->boundary, camera, 2.0f, {1.0f, 1.0f});
  EXPECT_GT(atRest.xMin, controller->boundary.xMin) << "the box reaches behind the screen's edge";
  ASSERT_NE(CameraShake::shakeCamera(world(), 0.7f, 1.0f), nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    runFrames(1);
    const Boundary shaken = boxInView(controller->boundary, camera, 2.0f, {1.0f, 1.0f});
    EXPECT_NEAR(shaken.xMin, atRest.xMin, 1e-4f);
    EXPECT_NEAR(shaken.zMin, atRest.zMin, 1e-4f);
    EXPECT_NEAR(shaken.zMax, atRest.zMax, 1e-4f);
  }
}

}  // namespace
}  // namespace game
