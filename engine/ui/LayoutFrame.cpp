/*
 * Works out where interface elements lie by composing one frame per object, from the root down.
 * of() recurses through the parents to screen(), switches to canvas() at the first canvas met on
 * the way back, and sends other objects through child(). Nothing is cached, so a call walks the
 * whole parent chain and sees the current transforms.
 */
#include "engine/ui/LayoutFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kv {

Vec4 LayoutFrame::screenRect() const {
  Vec2 corner = offset + scale * Vec2(rect.x, rect.y);
  Vec2 size = scale * Vec2(rect.z, rect.w);
  for (int axis = 0; axis < 2; ++axis) {
    // A mirroring scale makes the size negative: corner 100 with size -40 becomes corner 60 with
    // size 40, the same area.
    if (size[axis] < 0.0f) {
      corner[axis] += size[axis];
      size[axis] = -size[axis];
    }
  }
  return {corner, size};
}

float LayoutFrame::pixelsPerUnit() const {
  return std::abs(scale.y);
}

LayoutFrame LayoutFrame::screen(Vec2 screenSize) {
  LayoutFrame frame;
  frame.rect = {0.0f, 0.0f, screenSize};
  return frame;
}

LayoutFrame LayoutFrame::canvas(Vec2 screenSize, float scaleFactor) {
  LayoutFrame frame;
  frame.rect = {0.0f, 0.0f, screenSize / scaleFactor};
  frame.scale = Vec2(scaleFactor);
  frame.underCanvas = true;
  return frame;
}

LayoutFrame LayoutFrame::child(const RectTransform* element, const Transform& transform) const {
  const Vec2 anchorMin = element ? element->anchorMin : Vec2(0.0f);
  const Vec2 anchorMax = element ? element->anchorMax : Vec2(1.0f);
  const Vec2 pivot = element ? element->pivot : Vec2(0.5f);
  const Vec2 anchoredPosition = element ? element->anchoredPosition : Vec2(0.0f);
  const Vec2 sizeDelta = element ? element->sizeDelta : Vec2(0.0f);

  const Vec2 origin(rect.x, rect.y);
  const Vec2 extent(rect.z, rect.w);
  const Vec2 low = origin + anchorMin * extent;
  const Vec2 high = origin + anchorMax * extent;
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors leave
  // sizeDelta as the size.
  const Vec2 size = (high - low) + sizeDelta;
  const Vec2 pivotPoint =
      low + (high - low) * pivot + anchoredPosition + Vec2(transform.localPosition());
  const Vec2 localScale(transform.localScale());

  LayoutFrame frame;
  // The rectangle stays unscaled, as localScale goes into the mapping alone. Under a parent with
  // offset 0 and scale 1, a pivot at 50 and localScale 2 give offset -50, so point 50 still lands
  // on pixel 50.
  frame.rect = {pivotPoint - size * pivot, size};
  // Scaling about the pivot: p -> pivot + k (p - pivot), then the parent's own mapping.
  frame.offset = offset + scale * (Vec2(1.0f) - localScale) * pivotPoint;
  frame.scale = scale * localScale;
  frame.underCanvas = underCanvas;
  return frame;
}

LayoutFrame LayoutFrame::of(const SceneObject& object, Vec2 screenSize) {
  const Transform* parent = object.transform().parent();
  const LayoutFrame above = parent ? of(parent->object(), screenSize) : screen(screenSize);
  if (!above.underCanvas) {
    if (const Canvas* top = object.getComponent<Canvas>()) {
      return canvas(screenSize, top->scaleFactor(screenSize));
    }
  }
  return above.child(object.getComponent<RectTransform>(), object.transform());
}

LayoutFrame LayoutFrame::parentOf(const SceneObject& object, Vec2 screenSize) {
  const Transform* parent = object.transform().parent();
  return parent ? of(parent->object(), screenSize) : screen(screenSize);
}

}  // namespace kv
