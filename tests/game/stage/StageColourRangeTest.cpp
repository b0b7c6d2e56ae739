#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/stage/StageColours.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

// Relative luminance of an sRGB colour: what the eye takes for its brightness.
float luminance(const kv::Color& colour) {
  auto linear = [](float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

class StageColourRangeTest : public test::RunScenario {};

// The stage comes in dark and lighter colours, so the HUD and the threats are seen to read on
// both; none so light that the ground grid's lines drown the shots and the white texts.
TEST_F(StageColourRangeTest, TheStageColoursRunFromDarkToLightWithoutGlare) {
  const auto* stage = world().find(names::Stage)->getComponent<StageColours>();
  ASSERT_NE(stage, nullptr);
  ASSERT_FALSE(stage->BaseColours.empty());
  float darkest = 1.0f;
  float lightest = 0.0f;
  for (const kv::Color& colour : stage->BaseColours) {
    darkest = std::min(darkest, luminance(colour));
    lightest = std::max(lightest, luminance(colour));
  }
  EXPECT_LT(darkest, 0.1f);
  EXPECT_GT(lightest, 0.2f);
  EXPECT_LT(lightest, 0.3f);
}

}  // namespace
}  // namespace game
