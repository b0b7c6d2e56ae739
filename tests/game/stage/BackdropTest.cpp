#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/stage/ParallaxLayer.h"
#include "game/stage/StageAnimTexture.h"
#include "game/stage/StageColours.h"
#include "game/stage/StageTint.h"
#include "game/stage/StarField.h"
#include "tests/game/run/RunScenario.h"

namespace game::test {
namespace {

class BackdropTest : public RunScenario {
 protected:
  std::vector<ParallaxLayer*> layers() {
    std::vector<ParallaxLayer*> found;
    world().findObjectsOfType(found);
    return found;
  }

  StarField& stars() {
    kv::SceneObject* field = world().find("StarField");
    EXPECT_NE(field, nullptr);
    return *field->getComponent<StarField>();
  }
};

// Frame by frame, through a boost, every layer of the scene moves by its share of the flight
// speed; when it steps back, it steps back by exactly one repeat of its art, so what is seen
// goes on without a jump.
TEST_F(BackdropTest, EveryLayerDriftsAtItsShareOfTheFlightSpeedAndWrapsWithoutAJump) {
  quietStage();
  seconds(4.0);
  ASSERT_TRUE(runtime->stageInPlace);
  const std::vector<ParallaxLayer*> all = layers();
  ASSERT_GE(all.size(), 4u) << "sky, planet and the two ridges of the horizon";

  // Each layer three frames short of a whole repeat, so that every one of them wraps.
  for (ParallaxLayer* layer : all) {
    const float perFrame = controller->flightSpeed * layer->speedFraction * kv::Time::deltaTime();
    layer->drift = layer->wrapLength - 3.0f * perFrame;
  }
  runFrames(1);
  std::map<ParallaxLayer*, float> lastX;
  std::map<ParallaxLayer*, int> stepsBack;
  for (ParallaxLayer* layer : all) lastX[layer] = layer->transform().localPosition().x;
  const float cruise = controller->flightSpeed;
  for (int frame = 0; frame < 270; ++frame) {
    // A boost in the middle third: the backdrop must speed up with everything else.
    controller->flightSpeed = frame >= 90 && frame < 180 ? cruise * 2.5f : cruise;
    runFrames(1);
    const float expectedSpeed = controller->flightSpeed;
    for (ParallaxLayer* layer : all) {
      const float x = layer->transform().localPosition().x;
      float moved = lastX[layer] - x;
      if (moved < 0.0f) {
        moved += layer->wrapLength;
        ++stepsBack[layer];
      }
      ASSERT_NEAR(moved, expectedSpeed * layer->speedFraction * kv::Time::deltaTime(), 1e-4f)
          << layer->object().name().str() << " at frame " << frame;
      lastX[layer] = x;
    }
  }
  for (ParallaxLayer* layer : all) {
    EXPECT_GE(stepsBack[layer], 1) << layer->object().name().str();
    EXPECT_GT(layer->speedFraction, 0.0f);
    EXPECT_LT(layer->speedFraction, 1.0f)
        << layer->object().name().str() << " must pass slower than the ground to read as far";
  }
}

// The horizon belongs to the stage: while the stage slides out, it neither drifts nor is left
// behind, and it comes back with the next section in the next section's colour.
TEST_F(BackdropTest, TheHorizonRidesOnTheStageAndTakesEachSectionsColour) {
  quietStage();
  seconds(3.0);
  ASSERT_TRUE(runtime->stageInPlace);
  kv::SceneObject* ridge = world().find("NearRidge");
  ASSERT_NE(ridge, nullptr);
  controller->sectorDistanceTravelled = runtime->newSectorDistance;
  runFrames(3);
  ASSERT_TRUE(runtime->stageMoving);
  const float localX = ridge->transform().localPosition().x;
  const float stageX = runtime->stage->transform().position().x;
  runFrames(30);
  ASSERT_TRUE(runtime->stageMoving);
  EXPECT_EQ(ridge->transform().localPosition().x, localX);
  EXPECT_LT(runtime->stage->transform().position().x, stageX - 1.0f);

  auto* palette = runtime->stage->getComponent<StageColours>();
  palette->BaseColours = {kv::Color(0.8f, 0.6f, 0.2f, 1.0f)};
  palette->NewColour();
  runFrames(1);
  const auto* tint = ridge->getComponent<StageTint>();
  EXPECT_EQ(ridge->getComponent<kv::Renderer>()->color(0), tint->tintOf(palette->CurrentColour));
}

// The stars stream past at their own pace and stay around the view for the whole run: a star
// that leaves the ball comes back on its surface instead of the ball drifting away.
TEST_F(BackdropTest, TheStarsStreamPastAndStayAroundTheView) {
  quietStage();
  seconds(1.0);
  StarField& field = stars();
  ASSERT_FALSE(field.points.empty());
  const kv::Vec3 centre = field.object().transform().position();
  const float drift = 0.2f;  // the scene's share of the flight speed
  std::vector<kv::Vec3> before;
  for (const kv::ParticlePoint& star : field.points) before.push_back(star.position);
  runFrames(1);
  int streamed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const kv::Vec3 moved = field.points[i].position - before[i];
    if (glm::length(field.points[i].position - centre) >= field.starDistance - 1e-3f) continue;
    EXPECT_NEAR(moved.x, -controller->flightSpeed * drift * kv::Time::deltaTime(), 1e-4f);
    EXPECT_EQ(moved.y, 0.0f);
    ++streamed;
  }
  EXPECT_GT(streamed, static_cast<int>(before.size()) / 2);

  seconds(20.0);
  EXPECT_EQ(field.object().transform().position(), centre) << "the ball holds still";
  for (const kv::ParticlePoint& star : field.points) {
    EXPECT_LE(glm::length(star.position - centre), field.starDistance + 0.1f);
  }
}

}  // namespace
}  // namespace game::test
