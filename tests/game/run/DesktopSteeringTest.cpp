/*
 * Checks steering by keys, pad, mouse and touch, first as plain functions and then in a run. On a
 * bare InputState, DesktopSteering turns held keys and the stick into a direction, and moveTarget
 * shifts a point along it inside a Boundary. In the run, input moves the controller's
 * moveToEndPoint and the ship follows it with a short lag, so some checks read the target and
 * others the ship after a wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputState.h"
#include "game/run/DesktopSteering.h"
#include "game/scoring/UserInterface.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

using kv::Key;

struct DirectionCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<Key> held;
  kv::Vec2 stick;
  kv::Vec2 expected;
};

class DesktopSteeringDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DesktopSteeringDirectionTest, KeysAndTheStickPointTheWay) {
  const DirectionCase& c = GetParam();
  kv::InputState input({1280, 720});
  for (const Key key : c.held) input.pressKey(key);
  input.setGamepadStick(c.stick);
  const kv::Vec2 direction = DesktopSteering::direction(input);
  EXPECT_NEAR(direction.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(direction.y, c.expected.y, 1e-5f);
}

// One over the square root of two: two keys at right angles give (1, 1), which is scaled back to
// length 1.
constexpr float kDiagonal = 0.70710678f;

// The length is capped at 1 but not raised to it: half a stick stays 0.5, while half a stick plus
// a key would be 1.5 and becomes 1. An arrow and a letter for the same way also give 1, not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopSteeringDirectionTest,
    ::testing::Values(
        DirectionCase{"Nothing", {}, {0, 0}, {0, 0}},
        DirectionCase{"ArrowRight", {Key::Right}, {0, 0}, {1, 0}},
        DirectionCase{"LetterW", {Key::W}, {0, 0}, {0, 1}},
        DirectionCase{"LettersAS", {Key::A, Key::S}, {0, 0}, {-kDiagonal, -kDiagonal}},
        DirectionCase{"DiagonalIsNoFaster", {Key::Up, Key::Right}, {0, 0}, {kDiagonal, kDiagonal}},
        DirectionCase{"OppositesCancel", {Key::Left, Key::Right, Key::Up}, {0, 0}, {0, 1}},
        DirectionCase{"ArrowAndLetterOfOneWay", {Key::Left, Key::A}, {0, 0}, {-1, 0}},
        DirectionCase{"PadCross", {Key::PadDown}, {0, 0}, {0, -1}},
        DirectionCase{"StickHalfWay", {}, {0.5f, 0}, {0.5f, 0}},
        DirectionCase{"StickAndKeyCapped", {Key::Right}, {0.5f, 0}, {1, 0}},
        DirectionCase{"StickAgainstKey", {Key::Right}, {-1, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<DirectionCase>& p) { return p.param.name; });

TEST(DesktopSteeringTest, TheTargetMovesSteadilyAndStaysInTheBox) {
  const Boundary box;
  const kv::Vec3 start{-10.0f, 2.0f, 0.0f};
  // Screen right is world +x, screen up world +z.
  const kv::Vec3 moved = DesktopSteering::moveTarget(start, {1, 0}, 0.25f, box);
  EXPECT_NEAR(moved.x, -10.0f + DesktopSteering::kUnitsPerSecond * 0.25f, 1e-4f);
  EXPECT_EQ(moved.z, 0.0f);
  EXPECT_EQ(DesktopSteering::moveTarget(start, {0, -1}, 0.1f, box).z,
            -DesktopSteering::kUnitsPerSecond * 0.1f);
  // A minute of travel overshoots on both axes, and each is clamped on its own, which ends in the
  // corner. The height of 2 is left alone.
  const kv::Vec3 far = DesktopSteering::moveTarget(start, {-kDiagonal, kDiagonal}, 60.0f, box);
  EXPECT_EQ(far, kv::Vec3(box.xMin, 2.0f, box.zMax));
}

TEST(DesktopSteeringTest, ShiftAndThePadsBoostButtonsBoost) {
  for (const Key key : {Key::LeftShift, Key::RightShift, Key::PadA, Key::PadRightShoulder,
                        Key::PadLeftShoulder, Key::PadTrigger}) {
    // A new state for each key, so that every one has to boost by itself.
    kv::InputState input({1280, 720});
    EXPECT_FALSE(DesktopSteering::boosting(input));
    input.pressKey(key);
    EXPECT_TRUE(DesktopSteering::boosting(input)) << kv::keyName(key);
  }
}

// The run itself: what a held mouse, a resting finger and the keys do to the ship.
class DesktopControlsTest : public test::RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
    seconds(0.5);
  }

  kv::Vec3 shipAt() const { return ship->transform().position(); }
};

// One frame of a press far away, then the contact rests. A finger that rests means to stop (the
// ship only took that frame's step); a held mouse button means to keep going.
TEST_F(DesktopControlsTest, AHeldMouseKeepsConvergingWhereARestingFingerStops) {
  for (const kv::InputKind kind : {kv::InputKind::Touch, kv::InputKind::Mouse}) {
    // Both rounds start six units from the pressed point. Lifting the contact at the end makes the
    // next press a new one instead of a continued drag.
    ship->transform().setPosition({-4.0f, 2.0f, 3.0f});
    fingers().touch(0, screenPointOver(-4.0f, -3.0f), kind);
    seconds(1.0);
    if (kind == kv::InputKind::Touch) {
      EXPECT_GT(shipAt().z, 1.0f) << "a resting finger stops the ship";
    } else {
      EXPECT_NEAR(shipAt().z, -3.0f, 0.1f) << "a held mouse keeps it going";
    }
    fingers().lift(0);
    seconds(0.2);
  }
}

TEST_F(DesktopControlsTest, KeysSteerTheShipAtASteadyRateInsideItsBox) {
  const kv::Vec3 start = shipAt();
  fingers().pressKey(Key::Up);
  seconds(0.25);
  // Reads the target, not the ship, which lags behind it. The tolerance leaves room for the frame
  // in which the key takes effect.
  EXPECT_NEAR(controller->moveToEndPoint.z, start.z + DesktopSteering::kUnitsPerSecond * 0.25f,
              0.3f);
  EXPECT_EQ(controller->moveToEndPoint.x, start.x);
  seconds(2.0);
  EXPECT_NEAR(shipAt().z, controller->boundary.zMax, 0.05f) << "held: it stops at the edge";

  fingers().releaseKey(Key::Up);
  fingers().pressKey(Key::A);
  const float from = shipAt().x;
  seconds(0.25);
  fingers().releaseKey(Key::A);
  // Lets the ship catch up with its target before its place is read; the second wait below then
  // shows that it does not drift.
  seconds(0.5);
  const float x = shipAt().x;
  // The ship trails its target by under a unit at full speed and stops where the key lets go.
  EXPECT_LT(x, from - DesktopSteering::kUnitsPerSecond * 0.25f + 0.8f);
  EXPECT_GE(x, from - DesktopSteering::kUnitsPerSecond * 0.25f);
  seconds(0.5);
  EXPECT_FLOAT_EQ(shipAt().x, x) << "let go: the ship stays where it is";
}

TEST_F(DesktopControlsTest, ShiftOrAPadButtonBoostsWithoutAMouse) {
  auto* display = world().findObjectOfType<UserInterface>();
  ASSERT_NE(display, nullptr);
  fingers().pressKey(Key::LeftShift);
  runFrames(2);
  EXPECT_TRUE(display->boostButtonDown);
  fingers().releaseKey(Key::LeftShift);
  runFrames(2);
  EXPECT_FALSE(display->boostButtonDown);

  // The stick keeps this value until it is set again, so it steers during the whole boost. Down on
  // the stick is towards negative z.
  engine->input().state().setGamepadStick({0.0f, -1.0f});
  fingers().pressKey(Key::PadA);
  seconds(0.5);
  EXPECT_TRUE(display->boostButtonDown);
  EXPECT_LT(controller->moveToEndPoint.z, -1.0f) << "the stick steers at the same time";
  // The test began on the keyboard, so this also shows that the pad has taken over as the latest
  // device.
  EXPECT_EQ(kv::InputSystem::current().state().lastInputKind(), kv::InputKind::Gamepad);
}

}  // namespace
}  // namespace game
