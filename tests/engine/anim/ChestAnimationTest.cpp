/*
 * Steps a chest animation through its phases and checks the lid, contents, glow and the chest's
 * own pose at chosen moments. Each test builds a chest from JSON, calls open() or close(), lets
 * simulated time pass with seconds(), then reads the phase and the child transforms. The waits are
 * picked against the durations in the JSON, so changing one of those numbers means working out the
 * waits again. The expected lid poses are computed from the angles in the JSON and have to change
 * with them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/ChestAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {
namespace {

using Phase = ChestAnimation::Phase;

// A chest whose lid rests turned a little, with contents and a glow at scales of their own, so
// that what the animation puts back can be told from the identity.
constexpr const char* kChest = R"({"name": "Chest", "components": [
    {"type": "ChestAnimation", "lid": "Lid", "contents": "Treasure", "glow": "Glow",
     "openAngle": -100, "rattleSeconds": 0.3, "openSeconds": 0.6, "closeSeconds": 0.3,
     "contentsRise": [0, 2, 0], "contentsStartScale": 0.5}],
  "children": [
    {"name": "Lid", "position": [0, 1, -1], "rotation": [0, 0, 10]},
    {"name": "Treasure", "position": [0, 0.5, 0], "scale": 2, "active": false},
    {"name": "Glow", "scale": 3, "active": false}]})";

// With a rattle of zero seconds and neither contents nor glow named, only the lid is left to move.
// The closing time is left to its default, which has to fit in the half second the last test
// waits.
constexpr const char* kLidOnly = R"({"name": "Box", "components": [
    {"type": "ChestAnimation", "lid": "Lid", "rattleSeconds": 0, "openSeconds": 0.3}],
  "children": [{"name": "Lid"}]})";

// Holds the same angles as the Lid's "rotation" in kChest.
const Quat kLidRest = eulerToQuat({0.0f, 0.0f, 10.0f});
// The opening turn, kChest's openAngle, is multiplied on the right, so it is applied about the
// lid's own tilted x axis. Swapping the factors would give a different pose.
const Quat kLidOpen = kLidRest * eulerToQuat({-100.0f, 0.0f, 0.0f});

class ChestAnimationTest : public ::testing::Test {
 protected:
  // Gives each call its own template path, Chests/Chest0 and then Chests/Chest1, so that several
  // chests in one test do not share a name. Returns null when there is no object or it has no
  // ChestAnimation, which is why callers assert first.
  ChestAnimation* chest(const char* json = kChest) {
    SceneObject* object = scratch.instantiate("Chests/Chest" + std::to_string(templates_++), json);
    return object ? object->getComponent<ChestAnimation>() : nullptr;
  }

  // Turns a duration into whole steps at 90 to the second. Adding a half makes the cast round to
  // the nearest: 0.12 gives 10.8 and so 11 steps, 0.3 gives 27.
  void seconds(float duration) { scratch.steps(static_cast<int>(duration * 90.0f + 0.5f)); }

  // The name must exist below the chest, because the result of find() is dereferenced directly.
  static SceneObject& part(const ChestAnimation& chest, const char* name) {
    return chest.transform().find(name)->object();
  }
  static float lidAngleFrom(const ChestAnimation& chest, const Quat& pose) {
    return angleBetween(part(chest, "Lid").transform().localRotation(), pose);
  }

  ScratchEngine scratch;

 private:
  int templates_ = 0;
};

TEST_F(ChestAnimationTest, AClosedChestHidesItsContentsAndGlowUntilOpened) {
  ChestAnimation* box = chest();
  ASSERT_NE(box, nullptr);
  seconds(1.0f);
  EXPECT_EQ(box->phase(), Phase::Closed);
  EXPECT_FALSE(box->isOpen());
  EXPECT_LT(lidAngleFrom(*box, kLidRest), 0.01f);
  EXPECT_FALSE(part(*box, "Treasure").activeSelf());
  EXPECT_FALSE(part(*box, "Glow").activeSelf());
}

TEST_F(ChestAnimationTest, OpeningRattlesWhereTheChestStandsThenLiftsTheLidAndRaisesTheContents) {
  ChestAnimation* box = chest();
  ASSERT_NE(box, nullptr);
  // Its owner places it after it woke, as the prize reveal does before the camera.
  const Vec3 placed{3.0f, -0.5f, 3.5f};
  const Quat turned = eulerToQuat({25.0f, 180.0f, 0.0f});
  box->transform().setLocalPosition(placed);
  box->transform().setLocalRotation(turned);
  box->open();
  EXPECT_TRUE(box->isOpen());

  // These 11 steps end well inside the 27 that the rattle lasts.
  seconds(0.12f);
  EXPECT_EQ(box->phase(), Phase::Rattling);
  EXPECT_GT(angleBetween(box->transform().localRotation(), turned), 0.5f) << "it shakes";
  EXPECT_LT(lidAngleFrom(*box, kLidRest), 0.01f) << "the lid waits for the rattle";
  EXPECT_FALSE(part(*box, "Glow").activeSelf());

  // 38 steps have now passed: the rattle's 27 and 11 of the 54 that opening takes, so the lid is
  // caught in mid-swing.
  seconds(0.3f);
  EXPECT_EQ(box->phase(), Phase::Opening);
  // The rattle has to end on the pose the owner set. Going back to a pose remembered from waking
  // would undo that placement.
  EXPECT_LT(angleBetween(box->transform().localRotation(), turned), 0.01f);
  EXPECT_NEAR(glm::distance(box->transform().localPosition(), placed), 0.0f, 1e-5f);
  EXPECT_TRUE(part(*box, "Glow").activeSelf());
  EXPECT_GT(box->openness(), 0.0f);

  seconds(0.6f);
  EXPECT_EQ(box->phase(), Phase::Open);
  EXPECT_FLOAT_EQ(box->openness(), 1.0f);
  EXPECT_LT(lidAngleFrom(*box, kLidOpen), 0.01f);
  const Transform& treasure = part(*box, "Treasure").transform();
  EXPECT_TRUE(treasure.object().activeSelf());
  // The treasure's own height of 0.5 plus the contentsRise of 2. Its scale likewise ends at the
  // authored 2, not at 1.
  EXPECT_NEAR(treasure.localPosition().y, 2.5f, 1e-4f);
  EXPECT_NEAR(treasure.localScale().x, 2.0f, 1e-4f);
  // The glow breathes around its own size while open.
  EXPECT_NEAR(part(*box, "Glow").transform().localScale().x, 3.0f, 3.0f * 0.07f);
}

TEST_F(ChestAnimationTest, ClosingPutsEverythingBackAndSwitchesTheGlowOff) {
  ChestAnimation* box = chest();
  ASSERT_NE(box, nullptr);
  box->open();
  // 90 steps outlast the rattle and the opening together, which take 27 + 54 = 81.
  seconds(1.0f);
  ASSERT_EQ(box->phase(), Phase::Open);
  box->close();
  EXPECT_FALSE(box->isOpen());
  // 14 of the 27 closing steps, so the lid is still about halfway.
  seconds(0.15f);
  EXPECT_EQ(box->phase(), Phase::Closing);
  EXPECT_GT(lidAngleFrom(*box, kLidRest), 1.0f);
  seconds(0.2f);
  EXPECT_EQ(box->phase(), Phase::Closed);
  EXPECT_LT(lidAngleFrom(*box, kLidRest), 0.01f);
  EXPECT_FALSE(part(*box, "Glow").activeSelf());
  EXPECT_FALSE(part(*box, "Treasure").activeSelf());
  EXPECT_NEAR(part(*box, "Treasure").transform().localPosition().y, 0.5f, 1e-4f);
}

TEST_F(ChestAnimationTest, CallsOutOfTurnAreIgnoredOrTurnBackFromWhereTheChestIs) {
  // The actions capture nothing, so the fixture's seconds() reaches them as `wait`. A negative
  // lidOpenness skips the openness check, for cases that end in mid-swing.
  struct Case {
    const char* what;
    std::function<void(ChestAnimation&, const std::function<void(float)>& wait)> act;
    Phase expected;
    float lidOpenness;  // openness afterwards, within 0.01
  };
  const Case cases[] = {
      {"close while closed",
       [](ChestAnimation& c, const std::function<void(float)>& wait) {
         c.close();
         wait(0.5f);
       },
       Phase::Closed, 0.0f},
      {"open twice: the second does not start the rattle over",
       [](ChestAnimation& c, const std::function<void(float)>& wait) {
         c.open();
         wait(0.2f);
         // Called after 18 of the 27 rattle steps. The 14 that follow reach Opening only if the
         // rattle carried on; a fresh one would still be running.
         c.open();
         wait(0.15f);
       },
       Phase::Opening, -1.0f},
      {"close during the rattle",
       [](ChestAnimation& c, const std::function<void(float)>& wait) {
         c.open();
         wait(0.1f);
         c.close();
         wait(0.1f);
       },
       Phase::Closed, 0.0f},
      {"open halfway through closing: no second rattle",
       [](ChestAnimation& c, const std::function<void(float)>& wait) {
         c.open();
         wait(1.0f);
         c.close();
         wait(0.15f);
         c.open();
         // Checked with no step in between, so open() itself has to change the phase. The 63 steps
         // after it would be too few for a rattle and a full opening.
         EXPECT_EQ(c.phase(), Phase::Opening);
         wait(0.7f);
       },
       Phase::Open, 1.0f},
      {"paused time holds the swing",
       [](ChestAnimation& c, const std::function<void(float)>& wait) {
         c.open();
         wait(0.5f);
         const float before = c.openness();
         Time::setTimeScale(0.0f);
         wait(1.0f);
         // The time scale is set through a static call and outlives the chest, so it has to be
         // restored for whatever runs next.
         Time::setTimeScale(1.0f);
         EXPECT_FLOAT_EQ(c.openness(), before);
       },
       Phase::Opening, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChestAnimation* box = chest();
    ASSERT_NE(box, nullptr);
    c.act(*box, [this](float duration) { seconds(duration); });
    EXPECT_EQ(box->phase(), c.expected);
    if (c.lidOpenness >= 0.0f) {
      EXPECT_NEAR(box->openness(), c.lidOpenness, 0.01f);
    }
    // Ends this case's chest before the next is made; `box` must not be used after this.
    scratch.world().destroy(&box->object());
  }
}

TEST_F(ChestAnimationTest, ALidAloneIsEnoughAndOpensAtOnceWithoutARattle) {
  ChestAnimation* box = chest(kLidOnly);
  ASSERT_NE(box, nullptr);
  box->open();
  // With no rattle to wait for, the phase changes inside open(), before a single step has run.
  EXPECT_EQ(box->phase(), Phase::Opening);
  seconds(0.4f);
  EXPECT_EQ(box->phase(), Phase::Open);
  box->close();
  seconds(0.5f);
  EXPECT_EQ(box->phase(), Phase::Closed);
}

}  // namespace
}  // namespace kv::test
