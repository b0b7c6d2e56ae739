#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace kv {

// A horizontal swipe selector: a row of items 0 .. maxIndex chosen by dragging across a
// rectangle of the screen (a finger, or the mouse as the first touch), by the left and right
// arrow keys and by the mouse wheel. It reports two values each frame: the selected index and
// a smoothed position that follows the finger during a drag and settles on the selected index
// once it is let go. Dragging towards the left brings the next item in, as on a phone.
//
// The feel: a drag of itemDragFraction of the area's width moves one item; pulling past either
// end gives way less and less; a flick carries on for flickCarrySeconds of its speed before the
// nearest item is chosen; the position then settles on the item like a critically damped
// spring in about settleSeconds. It runs on unscaled time, so it works while the game is
// paused, and it leaves alone the touches that the interface has taken (a press on a button).
class SwipeSelector final : public Behaviour {
  KV_BEHAVIOUR(SwipeSelector)
 public:
  // x, y, width, height in screen pixels from the bottom-left; an empty area is the whole
  // screen, whatever its size at the time.
  Vec4 touchArea{0.0f};
  int maxIndex = 0;
  // Where reset() puts the selection.
  int startIndex = 0;
  float itemDragFraction = 0.5f;
  // A tap (a touch that hardly moved) on the outer edgeTapFraction of the area's width, left
  // or right, steps one item that way.
  bool edgeTapsSwitchItems = true;
  float edgeTapFraction = 0.15f;
  bool arrowKeysAndWheel = true;
  float settleSeconds = 0.12f;
  float flickCarrySeconds = 0.2f;
  // How far past the first or last item a drag may pull, in items.
  float overscrollItems = 0.35f;

  static void describe(FieldList& fields);

  int selectedIndex() const { return selected_; }
  float smoothPosition() const { return position_; }
  bool isDragging() const { return dragFinger_ >= 0; }

  // Selects startIndex at once, without animation, and forgets any drag.
  void reset();
  // Selects an item (clamped to the row); the position settles on it.
  void select(int index);

 private:
  void update() override;

  Vec4 area() const;
  float itemPixels() const;
  void trackTouches(float dt);
  void beginDrag(int fingerId, float x);
  void dragTo(float x, float dt);
  void endDrag(float x, bool canceled);
  void readKeysAndWheel();
  void settle(float dt);
  int clampIndex(int index) const;
  // The drag position with the give past the ends.
  float withOverscroll(float raw) const;

  int selected_ = 0;
  float position_ = 0.0f;
  float settleVelocity_ = 0.0f;
  // The current drag: which finger, where it started, and how fast it moves (items/s).
  int dragFinger_ = -1;
  float dragStartX_ = 0.0f;
  float dragStartPosition_ = 0.0f;
  float dragRawPosition_ = 0.0f;
  float dragVelocity_ = 0.0f;
  bool dragIsTap_ = false;
};

}  // namespace kv
