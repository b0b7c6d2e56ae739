#include "engine/render/RenderScale.h"

#include <algorithm>

namespace kv::render {

void RenderScale::frameDrawn(float drawMs, float budgetMs) {
  if (budgetMs <= 0.0f) return;
  over_ = drawMs > budgetMs ? over_ + 1 : 0;
  // Drawing costs about what it fills: the next step up costs the ratio of the areas more.
  const float up = std::min(scale_ + kStep, 1.0f);
  const float costUp = drawMs * (up * up) / (scale_ * scale_);
  roomy_ = scale_ < 1.0f && costUp < 0.8f * budgetMs ? roomy_ + 1 : 0;
  if (over_ >= kFramesToLower) {
    scale_ = std::max(scale_ - kStep, kMinimum);
    over_ = 0;
    roomy_ = 0;
  } else if (roomy_ >= kFramesToRaise) {
    scale_ = up;
    over_ = 0;
    roomy_ = 0;
  }
}

void RenderScale::reset() {
  *this = RenderScale();
}

}  // namespace kv::render
