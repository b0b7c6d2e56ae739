#include "engine/render/RenderScale.h"

#include <algorithm>

namespace kv::render {

void RenderScale::frameDrawn(float drawMs, float budgetMs, bool directAtFullScale) {
  if (budgetMs <= 0.0f) return;
  if (retryIn_ > 0) --retryIn_;
  if (settling_ > 0) {
    --settling_;
    return;
  }
  if (trying_) {
    trialMs_ += drawMs;
    if (++trialFrames_ >= kFramesToJudge) judge();
    return;
  }
  over_ = drawMs > budgetMs ? over_ + 1 : 0;
  // What the frames running over cost, as a running mean over about the frames a step waits
  // for: a trial is judged against what the scene costs now, not long ago.
  if (over_ > 0) {
    overMs_ = over_ == 1 ? drawMs : overMs_ + (drawMs - overMs_) / kFramesToLower;
  }
  // Drawing costs about what it fills: the next step up costs the ratio of the areas more.
  const float up = std::min(scale_ + kStep, 1.0f);
  const float costUp = drawMs * (up * up) / (scale_ * scale_);
  roomy_ = scale_ < 1.0f && costUp < 0.8f * budgetMs ? roomy_ + 1 : 0;
  const bool addsUpscale = scale_ == 1.0f && directAtFullScale;
  if (over_ >= kFramesToLower && scale_ > kMinimum && !(addsUpscale && retryIn_ > 0)) {
    costAboveMs_ = overMs_;
    trying_ = addsUpscale;
    stepTo(std::max(scale_ - kStep, kMinimum));
    trialMs_ = 0.0f;
    trialFrames_ = 0;
  } else if (roomy_ >= kFramesToRaise) {
    stepTo(up);
  }
}

void RenderScale::judge() {
  trying_ = false;
  const float trialMs = trialMs_ / static_cast<float>(trialFrames_);
  if (trialMs < kPaysBelow * costAboveMs_) return;
  stepTo(1.0f);
  retryIn_ = kFramesToRetry;
}

void RenderScale::stepTo(float scale) {
  scale_ = scale;
  over_ = 0;
  roomy_ = 0;
  settling_ = kFramesToSettle;
}

void RenderScale::reset() {
  *this = RenderScale();
}

}  // namespace kv::render
