#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiSystem.h"

namespace kv {

float Canvas::scaleFactor(Vec2 screenSize) const {
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blending the logarithms keeps the factor symmetric: a screen twice as wide and half as
  // high as the reference comes out at 1 with an even match, not at 1.25.
  const float byWidth = std::log2(screenSize.x / referenceResolution.x);
  const float byHeight = std::log2(screenSize.y / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
  return std::exp2(lerp(byWidth, byHeight, matchWidthOrHeight));
}

void Canvas::onAwake() {
  // A zero or negative reference would make every element infinite; data gets the default.
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
    log::error("Canvas on \"" + uiPathOf(object()) +
               "\": referenceResolution must be positive; using 1280x720");
    referenceResolution = kReferenceResolution;
  }
}

void Canvas::onLive() {
  if (UiSystem::hasCurrent()) UiSystem::current().addCanvas(*this);
}

void Canvas::onDormant() {
  if (UiSystem::hasCurrent()) UiSystem::current().removeCanvas(*this);
}

}  // namespace kv
