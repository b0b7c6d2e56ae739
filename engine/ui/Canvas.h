#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {

// How a canvas's reference screen becomes the real one. MatchWidthOrHeight blends the width
// and height ratios; Expand takes the smaller, so the whole reference rectangle is always on
// screen and the extra room of a wider or taller screen lies around it (screens of menus that
// must fit phones, tablets and portrait windows alike).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::array<std::string_view, 2> names{"MatchWidthOrHeight", "Expand"};
};

// The root of a screen of interface: the object tree under it is laid out with rect
// transforms and drawn over every camera. Its units are the pixels of a reference screen
// (1280×720 by default); on another screen one unit becomes scaleFactor() pixels, a blend of
// the width and height ratios weighted by matchWidthOrHeight (0: follow the width, 1: follow
// the height), so a layout made for one landscape screen fits phones and desktop windows.
//
// Canvases draw in increasing sortingOrder; among equal orders the one that went live later
// draws on top. A canvas is hidden by disabling it or deactivating its object. A canvas
// under another canvas is laid out like any element of the outer one but draws with its own
// sorting order, and is hidden with it.
//
// firstSelected is the element the keyboard focus starts on while this canvas is the topmost
// screen (see UiFocus); none: its first element. A screen whose left and right arrows do
// something else (a carousel they swipe) sets arrowsLeftRightMoveFocus to false; one whose
// arrows all do something else (the run's display, where they steer the ship) sets
// arrowsMoveFocus to false, and only Tab moves its focus and shows the ring.
//
// A modal canvas (a pause or end-of-run panel) takes the controls away from every canvas that
// draws below it: their buttons and toggles, with everything under them, are neither drawn
// nor pressed, so a control that is out of reach never shows through the panel's dim. What
// only shows (a score, a gauge) stays in sight under the dim.
class Canvas final : public Component {
  KV_COMPONENT(Canvas)
 public:
  static constexpr Vec2 kReferenceResolution{1280.0f, 720.0f};

  int sortingOrder = 0;
  Vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0.5f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Ref<SceneObject> firstSelected;
  bool arrowsLeftRightMoveFocus = true;
  bool arrowsMoveFocus = true;
  bool modal = false;

  static void describe(FieldList& fields) {
    fields.KV_FIELD(sortingOrder)
        .KV_FIELD(referenceResolution)
        .KV_FIELD(matchWidthOrHeight)
        .KV_FIELD(screenMatchMode)
        .KV_FIELD(firstSelected)
        .KV_FIELD(arrowsLeftRightMoveFocus)
        .KV_FIELD(arrowsMoveFocus)
        .KV_FIELD(modal);
  }

  // Pixels per reference unit on a screen of `screenSize` pixels; 1 for an empty screen.
  float scaleFactor(Vec2 screenSize) const;

 private:
  void onAwake() override;
  void onLive() override;
  void onDormant() override;
};

}  // namespace kv
