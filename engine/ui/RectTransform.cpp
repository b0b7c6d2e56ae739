/*
 * Answers an element's size and screen rectangle from the LayoutFrame worked out for the current
 * screen at each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiSystem.h"

namespace kv {
namespace {

Vec2 currentScreen() {
  return UiSystem::hasCurrent() ? UiSystem::current().screenSize() : Vec2(0.0f);
}

}  // namespace

Vec4 RectTransform::screenRect() const {
  return LayoutFrame::of(object(), currentScreen()).screenRect();
}

Vec2 RectTransform::size() const {
  const Vec4 rect = LayoutFrame::of(object(), currentScreen()).rect;
  return {rect.z, rect.w};
}

void RectTransform::setSize(Vec2 size) {
  const LayoutFrame above = LayoutFrame::parentOf(object(), currentScreen());
  // Takes out what the anchors stretch: anchors 0 to 1 in a parent 400 wide and size 300 give
  // -100.
  sizeDelta = size - (anchorMax - anchorMin) * Vec2(above.rect.z, above.rect.w);
}

}  // namespace kv
