#include <gtest/gtest.h>

#include "engine/render/RenderScale.h"

namespace kv::render {
namespace {

// A scene whose drawing costs `fullScaleMs` at scale 1 and, like filling pixels, the square of
// the scale less at a smaller one.
void drawFrames(RenderScale& scale, float fullScaleMs, float budgetMs, int frames) {
  for (int i = 0; i < frames; ++i) {
    const float s = scale.scale();
    scale.frameDrawn(fullScaleMs * s * s, budgetMs, true);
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
    scale.frameDrawn(i % 10 == 0 ? 50.0f : 2.0f, 8.0f, true);
  }
  EXPECT_EQ(scale.scale(), 1.0f);
  drawFrames(scale, 1000.0f, 8.0f, 100 * RenderScale::kFramesToLower);
  EXPECT_EQ(scale.scale(), RenderScale::kMinimum);
  scale.frameDrawn(1000.0f, 0.0f, true);  // no budget: no opinion
  EXPECT_EQ(scale.scale(), RenderScale::kMinimum);
  scale.reset();
  EXPECT_EQ(scale.scale(), 1.0f);
}

// A window's scene: drawing costs the square of the scale, and a pass that puts the scene on
// the window costs `upscaleMs` whatever the scale: below full scale, or at every scale when
// the scene is `composited` anyway (a glow). Timings arrive `kTimingLag` frames after the
// frame they time, as GL timer queries do.
struct ScaledScene {
  static constexpr int kTimingLag = 4;
  ScaledScene(float fullScale, float upscale, bool compositedAnyway = false)
      : fullScaleMs(fullScale), upscaleMs(upscale), composited(compositedAnyway) {}
  float fullScaleMs;
  float upscaleMs;
  bool composited;

  float cost(float s) const {
    return fullScaleMs * s * s + (s < 1.0f || composited ? upscaleMs : 0.0f);
  }
  // Draws `frames` frames; returns how many of them were drawn below full scale.
  int draw(RenderScale& scale, float budgetMs, int frames) {
    int scaled = 0;
    for (int i = 0; i < frames; ++i, ++next_) {
      // The slot holds the scale of the frame kTimingLag ago, whose timings come in now.
      const int slot = next_ % kTimingLag;
      if (next_ >= kTimingLag) scale.frameDrawn(cost(drawnAt_[slot]), budgetMs, !composited);
      drawnAt_[slot] = scale.scale();
      scaled += scale.scale() < 1.0f ? 1 : 0;
    }
    return scaled;
  }

 private:
  float drawnAt_[kTimingLag] = {};
  int next_ = 0;
};

TEST(RenderScaleTest, AStepDownIsKeptOnlyWhereItPaysForItsUpscale) {
  struct Case {
    const char* name;
    ScaledScene scene;
    float settlesAt;
  };
  // Budget 8 ms throughout.
  const Case cases[] = {
      // 0.875 costs 9.5 (over), 0.75 costs 7.05: within budget, and 0.875 would not be.
      {"an upscale that is nearly free", {12.0f, 0.3f}, 0.75f},
      // 0.875 costs 15.2 against 12 at full scale: scaling only makes it worse.
      {"an upscale that costs more than it saves", {12.0f, 6.0f}, 1.0f},
      // Each step saves more than the upscale costs, though no scale fits the budget.
      {"a scene costly enough to pay for the upscale", {60.0f, 6.0f}, RenderScale::kMinimum},
      // Each step saves 3 % at most, but the composite is paid at full scale too.
      {"a scene composited anyway", {12.0f, 100.0f, true}, RenderScale::kMinimum},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    RenderScale scale;
    c.scene.draw(scale, 8.0f, 400);
    EXPECT_EQ(scale.scale(), c.settlesAt);
    c.scene.draw(scale, 8.0f, RenderScale::kFramesToRetry / 2);
    EXPECT_EQ(scale.scale(), c.settlesAt) << "and it stays there";
  }
}

TEST(RenderScaleTest, AStepThatDidNotPayIsTriedAgainOnlyAfterAWhile) {
  ScaledScene scene{12.0f, 6.0f};
  RenderScale scale;
  const int firstTrial = scene.draw(scale, 8.0f, 200);
  EXPECT_GT(firstTrial, 0) << "a step down is tried once";
  EXPECT_LT(firstTrial, RenderScale::kFramesToSettle + RenderScale::kFramesToJudge + 2);
  EXPECT_EQ(scene.draw(scale, 8.0f, RenderScale::kFramesToRetry - 300), 0);
  // Later the scene may have changed: it is measured again, and taken back again.
  EXPECT_GT(scene.draw(scale, 8.0f, 600), 0);
  EXPECT_EQ(scale.scale(), 1.0f);
  // A scene that got costly enough pays for the upscale on the next trial.
  scene.fullScaleMs = 40.0f;
  scene.upscaleMs = 1.0f;
  scene.draw(scale, 8.0f, RenderScale::kFramesToRetry + 400);
  EXPECT_LT(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace kv::render
