/*
 * Checks the components that move stage objects past the ship and switch them off when they are
 * done with. Each test builds an object from JSON, steps frames at 90 to the second, and reads its
 * position or active state. The distances follow from the ship's flight speed, and the removal
 * tests move the object out of view by hand. Removal means deactivation here, so the pointers stay
 * usable afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/run/PlayerController.h"
#include "game/run/SpeedBoost.h"
#include "game/stage/GenericObstacleMove.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

// Things placed on the stage, the ship they move towards and a camera that sees x from about
// -9 to 9 around the origin.
class StageMoversTest : public test::CombatFixture {
 protected:
  void SetUp() override {
    ship =
        spawn(R"({ "name": "Ship", "tag": "Player", "position": [-5, 2, 0], "components": [] })");
    pc = ship->addComponent<PlayerController>();
    // The distances expected below are worked out from this speed.
    pc->flightSpeed = 10;
    spawn(R"({ "name": "Camera", "position": [0, 0, -10], "components": [
        { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] })");
  }

  // The components are a bare comma-separated list without brackets. The extra text goes in after
  // the closing bracket of that list, so it has to begin with a comma.
  SceneObject* thing(const std::string& components, float x = 0, const std::string& extra = "") {
    return spawn(R"({ "name": "Thing", "position": [)" + std::to_string(x) +
                 R"(, 0, 2], "components": [ )" + components + " ]" + extra + " }");
  }

  // Yields two components joined by a comma, ready to be placed in a list. Culling is off, so the
  // quad is drawn whichever side faces the camera.
  static std::string quad() {
    return R"({ "type": "MeshFilter", "mesh": { "parts": [ { "shape": "quad" } ] } },
              { "type": "MeshRenderer", "materials": [ { "cull": false } ] })";
  }

  SceneObject* ship = nullptr;
  PlayerController* pc = nullptr;
};

TEST_F(StageMoversTest, ASlowDrifterCatchesUpWithTheStageWhileTheShipBoosts) {
  SceneObject* drifter = thing(R"({ "type": "GenericObstacleMove", "SpeedModifier": 0.5 })", 0);
  SceneObject* ground = thing(R"({ "type": "GenericObstacleMove" })", 0);
  frames(1);
  const float drifterStart = drifter->transform().position().x;
  const float groundStart = ground->transform().position().x;
  frames(45);  // half a second at flight speed 10
  // Half a second at speed 10 is 5 units, and the modifier of 0.5 halves that to 2.5 for the
  // drifter.
  EXPECT_NEAR(drifterStart - drifter->transform().position().x, 2.5f, 1e-3f);
  EXPECT_NEAR(groundStart - ground->transform().position().x, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(drifter->transform().position().z, 2);

  ship->addComponent<SpeedBoost>();
  frames(1);
  const float speed = pc->flightSpeed;  // the boost sets its own
  const float boostStart = drifter->transform().position().x;
  frames(9);
  // Nine frames are a tenth of a second. The expected distance leaves out the 0.5 modifier, so the
  // drifter must move at the full speed during the boost.
  EXPECT_NEAR(boostStart - drifter->transform().position().x, speed * 9 / 90, 1e-3f);
  // The drifter's own modifier has to survive the boost in this field, since the one in use no
  // longer tells it.
  EXPECT_FLOAT_EQ(require<GenericObstacleMove>(*drifter).SpeedModifierOriginal, 0.5f);
}

TEST_F(StageMoversTest, WithoutAShipNothingMoves) {
  // The ship is gone before the object is made, so the mover starts without one. With a ship at
  // speed 10, twenty frames would carry it about 2.2 units.
  world().destroy(ship);
  frames(1);
  SceneObject* still = thing(R"({ "type": "GenericObstacleMove" })", 3);
  frames(20);
  EXPECT_FLOAT_EQ(still->transform().position().x, 3);
}

TEST_F(StageMoversTest, APlacedObjectIsSwitchedOffWhenItLeavesTheView) {
  SceneObject* seen = thing(quad() + R"(, { "type": "GenericObstacleDestroy" })", 0);
  frames(2);
  EXPECT_TRUE(seen->activeInHierarchy());
  seen->transform().setPosition({-30, 0, 2});
  frames(2);
  EXPECT_FALSE(seen->activeInHierarchy());
}

TEST_F(StageMoversTest, ADoubleWallStaysAcrossTheMiddleOfTheLane) {
  SceneObject* wall = thing(R"({ "type": "DoubleWall" })", 4);
  // No frame runs between the spawn at z = 2 and this check, so the wall is centred as soon as it
  // is created.
  EXPECT_FLOAT_EQ(wall->transform().position().z, 0);
  wall->transform().setPosition({4, 0, -6});
  frames(1);
  EXPECT_EQ(wall->transform().position(), kv::Vec3(4, 0, 0));
}

TEST_F(StageMoversTest, APoleBringsBackItsPartsAndGoesOnceBothEndsAreOutOfView) {
  SceneObject* pole = thing(R"({ "type": "PoleObstacle" })", 0,
                            R"(, "children": [
      { "name": "Left", "components": [ )" +
                                quad() + R"( ] },
      { "name": "Beam", "components": [] },
      { "name": "Right", "position": [0, 0, 1], "components": [ )" +
                                quad() + R"( ] } ])");
  pole->transform().child(1)->object().setActive(false);
  // Switching the pole off and on again must also set the beam's own active flag, which was
  // cleared separately; that is why activeSelf is checked.
  pole->setActive(false);
  pole->setActive(true);
  EXPECT_TRUE(pole->transform().child(1)->object().activeSelf());

  // Four seconds pass between checks, so the waits are counted in whole intervals, with five extra
  // frames here as a margin.
  frames(4 * 90 + 5);  // seen at the first check
  EXPECT_TRUE(pole->activeInHierarchy());
  pole->transform().setPosition({-30, 0, 2});
  frames(4 * 90);
  EXPECT_FALSE(pole->activeInHierarchy());
}

TEST_F(StageMoversTest, AWallPieceGoesOnceItIsBehindTheShipAndItsWallIsOutOfView) {
  SceneObject* piece = thing(R"({ "type": "WallDestroy" })", 0, R"(, "children": [
      { "name": "Wall", "components": [ )" + quad() + R"( ] } ])");
  frames(5 * 90 + 5);
  EXPECT_TRUE(piece->activeInHierarchy());         // in view
  // The height of 40 alone takes the wall out of view, so only the distance behind the ship at x =
  // -5 differs between the two steps: 4.5 units keeps the piece, 5 units removes it.
  piece->transform().setPosition({-9.5f, 40, 2});  // out of view, not yet far enough behind
  frames(5 * 90);
  EXPECT_TRUE(piece->activeInHierarchy());
  piece->transform().setPosition({-10, 40, 2});
  frames(5 * 90);
  EXPECT_FALSE(piece->activeInHierarchy());
}

}  // namespace
}  // namespace game
