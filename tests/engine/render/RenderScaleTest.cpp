#include <gtest/gtest.h>

#include "engine/render/RenderScale.h"

namespace kv::render {
namespace {

// A scene whose drawing costs `fullScaleMs` at scale 1 and, like filling pixels, the square of
// the scale less at a smaller one.
void drawFrames(RenderScale& scale, float fullScaleMs, float budgetMs, int frames) {
  for (int i = 0; i < frames; ++i) {
    const float s = scale.scale();
    scale.frameDrawn(fullScaleMs * s * s, budgetMs);
  }
}

TEST(RenderScaleTest, StepsDownWhileOverBudgetAndBackUpWhenThereIsRoom) {
  RenderScale scale;
  drawFrames(scale, 10.0f, 8.0f, RenderScale::kFramesToLower - 1);
  EXPECT_EQ(scale.scale(), 1.0f) << "not before enough frames ran over";
  drawFrames(scale, 10.0f, 8.0f, 1);
  EXPECT_EQ(scale.scale(), 1.0f - RenderScale::kStep);
  // 10 ms at 0.875 costs 7.7 ms: within 8, but stepping up would not fit: it stays.
  drawFrames(scale, 10.0f, 8.0f, 10 * RenderScale::kFramesToRaise);
  EXPECT_EQ(scale.scale(), 1.0f - RenderScale::kStep);
  // The scene gets cheap again: back to full scale.
  drawFrames(scale, 4.0f, 8.0f, RenderScale::kFramesToRaise);
  EXPECT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, OneSlowFrameChangesNothingAndTheScaleHasAFloor) {
  RenderScale scale;
  for (int i = 0; i < 10 * RenderScale::kFramesToLower; ++i) {
    scale.frameDrawn(i % 10 == 0 ? 50.0f : 2.0f, 8.0f);
  }
  EXPECT_EQ(scale.scale(), 1.0f);
  drawFrames(scale, 1000.0f, 8.0f, 100 * RenderScale::kFramesToLower);
  EXPECT_EQ(scale.scale(), RenderScale::kMinimum);
  scale.frameDrawn(1000.0f, 0.0f);  // no budget: no opinion
  EXPECT_EQ(scale.scale(), RenderScale::kMinimum);
  scale.reset();
  EXPECT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace kv::render
