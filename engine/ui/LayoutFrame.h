#pragma once

#include "engine/math/Math.h"

namespace kv {

class RectTransform;
class SceneObject;
class Transform;

// Where one interface element lies: its rectangle in its own units (a canvas's reference
// pixels, scaled by the transforms above it) and how those units map onto screen pixels,
// pixel = offset + scale * point. Interface elements never rotate, so that is all a mapping
// needs.
struct LayoutFrame {
  Vec4 rect{0.0f};  // x, y, width, height in the element's own units
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
  bool underCanvas = false;

  // x, y, width, height in pixels, origin bottom-left; never a negative size, even when a
  // scale mirrors the element.
  Vec4 screenRect() const;
  // Pixels per unit up the screen: what a font size in units becomes.
  float pixelsPerUnit() const;

  // The whole screen in pixels, for elements that are not under any canvas.
  static LayoutFrame screen(Vec2 screenSize);
  // A top canvas: the whole screen in reference units of `scaleFactor` pixels each.
  static LayoutFrame canvas(Vec2 screenSize, float scaleFactor);
  // A child laid out inside this frame by its rect transform (none: it fills this frame).
  // The child's local position offsets it and its local scale scales it (and everything
  // under it) about its pivot, so tweens of either animate interface elements.
  LayoutFrame child(const RectTransform* rect, const Transform& transform) const;

  // The frame of any object, from the top canvas above it down (screen-sized if none).
  static LayoutFrame of(const SceneObject& object, Vec2 screenSize);
  // The frame `object` is laid out in: its parent's, or the screen's for a top object.
  static LayoutFrame parentOf(const SceneObject& object, Vec2 screenSize);
};

}  // namespace kv
