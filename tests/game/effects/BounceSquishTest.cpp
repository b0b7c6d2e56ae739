/*
 * Drives BounceSquish frame by frame and compares the object's local pose with the rest pose it
 * had before the effect was added. March is checked by recording the pose at the end of each turn
 * and swing, and the other modes by switching the object off, restarting it or measuring its base
 * while it squashes. Several tests also ask the shared TweenSystem what is still running, because
 * a tween left behind would go on moving the object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/effects/BounceSquish.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;
using Mode = BounceSquish::EffectMode;

class BounceSquishTest : public test::CombatFixture {
 protected:
  // An enemy-like object resting at (3, 0.75, 1), a little turned and scaled.
  SceneObject* body() {
    return spawn(R"({ "name": "Body", "position": [3, 0.75, 1], "rotation": [0, 10, 0],
        "scale": [1, 1.5, 1], "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } },
        { "type": "MeshRenderer" } ] })");
  }

  // The local y angle in (-180, 180].
  static float yaw(const SceneObject& object) {
    // Euler angles may come back as 0 to 360, so 352.5 is turned into -7.5 and can be compared
    // with the signed angles a march uses.
    float y = object.transform().localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
};

TEST_F(BounceSquishTest, MarchTurnsAndSwingsInTurnAndStepsOneUnitBackEachTime) {
  SceneObject* marcher =
      spawn(R"({ "name": "Marcher", "position": [3, 0.75, 1], "components": [] })");
  auto* effect = marcher->addComponent<BounceSquish>(Mode::March);
  ASSERT_TRUE(effect->isAnimating);

  // The pose at the end of each turn (held while the swing waits) and of each swing (when the
  // next step begins).
  struct Pose {
    float yaw;
    kv::Vec3 at;
    bool stepDone;
  };
  std::vector<Pose> poses;
  float last = yaw(*marcher);
  int steps = effect->marchStepCount;
  // Four seconds at 90 frames a second at most; the loop ends early once eight poses, that is four
  // steps, are recorded.
  for (int frame = 0; frame < 4 * 90 && poses.size() < 8; ++frame) {
    frames(1);
    const float now = yaw(*marcher);
    const kv::Vec3 at = marcher->transform().localPosition();
    // A changed step count marks the end of a swing. A yaw that has stopped changing marks the
    // held end of a turn, and it is recorded only if it differs from the last pose, so a hold of
    // many frames gives one entry.
    if (effect->marchStepCount != steps) {
      poses.push_back({now, at, true});
    } else if (std::abs(now - last) < 1e-4f &&
               (poses.empty() || std::abs(poses.back().yaw - now) > 1e-3f)) {
      poses.push_back({now, at, false});
    }
    steps = effect->marchStepCount;
    last = now;
  }
  const std::vector<float> expected{30, -7.5f, -30, 7.5f, 30, -7.5f, -30, 7.5f};
  ASSERT_EQ(poses.size(), expected.size());
  float stepsTaken = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(poses[i].yaw, expected[i], 1e-3f) << "pose " << i;
    EXPECT_EQ(poses[i].stepDone, i % 2 == 1) << "pose " << i;
    // A step is a turn and a swing: half a unit back and down, then half back and up again.
    if (poses[i].stepDone) {
      // With the start at x = 3, the first turn ends at 2.5 and its swing at 2; the fourth step
      // ends at -1.
      stepsTaken += 1;
      EXPECT_NEAR(poses[i].at.x, 3 - stepsTaken, 1e-3f) << "after step " << stepsTaken;
      EXPECT_NEAR(poses[i].at.y, 0.75f, 1e-3f) << "after step " << stepsTaken;
    } else {
      EXPECT_NEAR(poses[i].at.x, 3 - stepsTaken - 0.5f, 1e-3f) << "mid step " << i;
      EXPECT_NEAR(poses[i].at.y, 0.5f, 1e-3f) << "mid step " << i;
    }
  }
  // Four steps were taken, so with one added for each the count started at 1.
  EXPECT_EQ(effect->marchStepCount, 5);
}

// Adds a mode parameter to the fixture, so the same rest check runs once for each mode listed
// below.
class RestPoseTest : public BounceSquishTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(RestPoseTest, SwitchingTheObjectOffPutsItBackExactlyAtRest) {
  SceneObject* enemy = body();
  const kv::Vec3 position = enemy->transform().localPosition();
  const kv::Quat rotation = enemy->transform().localRotation();
  const kv::Vec3 scale = enemy->transform().localScale();
  auto* effect = enemy->addComponent<BounceSquish>(GetParam());
  // About half a second, so that an animating mode is away from rest when the object is switched
  // off. Otherwise the checks below would pass without anything being restored.
  frames(47);
  if (GetParam() != Mode::None) {
    EXPECT_TRUE(effect->isAnimating);
    const bool moved = enemy->transform().localPosition() != position ||
                       enemy->transform().localScale() != scale ||
                       enemy->transform().localRotation() != rotation;
    EXPECT_TRUE(moved);
  }
  enemy->setActive(false);
  EXPECT_FALSE(effect->isAnimating);
  // Compared exactly, not within a tolerance: the saved pose itself has to be written back, and a
  // tween that merely ended close to it would fail.
  EXPECT_EQ(enemy->transform().localPosition(), position);
  EXPECT_EQ(enemy->transform().localRotation(), rotation);
  EXPECT_EQ(enemy->transform().localScale(), scale);
  EXPECT_FALSE(kv::TweenSystem::current().isTweening(*enemy));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RestPoseTest,
                         ::testing::Values(Mode::None, Mode::SquashLoop, Mode::SquashBounce,
                                           Mode::RigidBounce, Mode::HoverNoRotate, Mode::Hover,
                                           Mode::March));

TEST_F(BounceSquishTest, NoneNeverAnimatesAndRunTwiceStartsNothingMore) {
  SceneObject* idle = body();
  auto* still = idle->addComponent<BounceSquish>(Mode::None);
  still->Run();
  EXPECT_FALSE(still->isAnimating);
  EXPECT_FALSE(kv::TweenSystem::current().isTweening(*idle));

  SceneObject* hover = body();
  auto* effect = hover->addComponent<BounceSquish>(Mode::Hover);
  // This counts tweens in the whole system, not just on this object. The None body adds none, so
  // both belong to the hover.
  const std::size_t running = kv::TweenSystem::current().activeCount();
  EXPECT_EQ(running, 2u);  // the rise and the sway
  effect->Run();
  EXPECT_EQ(kv::TweenSystem::current().activeCount(), running);
}

TEST_F(BounceSquishTest, RestartPutsTheObjectBackAtRestAndRunsAgain) {
  SceneObject* enemy = body();
  auto* effect = enemy->addComponent<BounceSquish>(Mode::RigidBounce);
  frames(20);
  EXPECT_GT(enemy->transform().localPosition().y, 0.75f);
  effect->Restart();
  // Read before another frame runs, so Restart itself must have put the object back.
  EXPECT_EQ(enemy->transform().localPosition(), kv::Vec3(3, 0.75f, 1));
  EXPECT_TRUE(effect->isAnimating);
  frames(20);
  EXPECT_GT(enemy->transform().localPosition().y, 0.75f);
}

TEST_F(BounceSquishTest, ASquashKeepsTheBaseOnTheGround) {
  SceneObject* enemy = body();  // 1.5 high, its base at 0
  enemy->addComponent<BounceSquish>(Mode::SquashLoop);
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    const float height = enemy->transform().localScale().y;  // of a box 1 high
    // The box is centred on its position, so the base lies half a height below it. At rest that is
    // 0.75 - 1.5 / 2 = 0; squashed to 1.2 high, the centre has to sink to 0.6.
    const float base = enemy->transform().localPosition().y - height / 2;
    EXPECT_NEAR(base, 0.0f, 1e-4f) << "frame " << frame;
  }
}

}  // namespace
}  // namespace game
