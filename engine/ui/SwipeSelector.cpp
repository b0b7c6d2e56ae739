/*
 * Turns touches, arrow keys and the wheel into a selected index and a position that glides to it.
 * Each update() handles touches first; while a drag lasts it alone sets both values, and otherwise
 * keys may change the index and settle() moves the position. The drag keeps an unbounded raw
 * position beside the shown one, so that speed and rounding are not distorted by the resistance
 * past the ends.
 */
#include "engine/ui/SwipeSelector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace kv {
namespace {

// A touch that moves less than this share of the area's width is still a tap.
constexpr float kTapSlopFraction = 0.02f;
// How quickly the measured drag speed follows the finger (per second): high enough to catch
// a flick, low enough that one jittery frame does not decide it.
constexpr float kVelocityResponse = 20.0f;
// Below these the settling spring is at rest.
constexpr float kRestDistance = 1e-4f;
constexpr float kRestSpeed = 1e-3f;

bool contains(const Vec4& rect, Vec2 point) {
  return point.x >= rect.x && point.x < rect.x + rect.z && point.y >= rect.y &&
         point.y < rect.y + rect.w;
}

bool takenByInterface(int touchIndex) {
  return UiSystem::hasCurrent() && UiSystem::current().pointerOverInterface(touchIndex);
}

}  // namespace

void SwipeSelector::describe(FieldList& fields) {
  fields.KV_FIELD(touchArea)
      .KV_FIELD(maxIndex)
      .KV_FIELD(startIndex)
      .KV_FIELD(itemDragFraction)
      .KV_FIELD(edgeTapsSwitchItems)
      .KV_FIELD(edgeTapFraction)
      .KV_FIELD(arrowKeysAndWheel)
      .KV_FIELD(settleSeconds)
      .KV_FIELD(flickCarrySeconds)
      .KV_FIELD(overscrollItems);
}

// A finger still down is not picked up again, because only a touch that has just begun starts a
// drag.
void SwipeSelector::reset() {
  selected_ = clampIndex(startIndex);
  position_ = static_cast<float>(selected_);
  settleVelocity_ = 0.0f;
  dragFinger_ = -1;
}

// Moves only the index; settle() brings the position along. During a drag the next dragTo()
// overwrites it.
void SwipeSelector::select(int index) {
  selected_ = clampIndex(index);
}

int SwipeSelector::clampIndex(int index) const {
  // A negative maxIndex counts as a row of one item, which also keeps the bounds in the order
  // std::clamp requires.
  return std::clamp(index, 0, std::max(maxIndex, 0));
}

Vec4 SwipeSelector::area() const {
  if (touchArea.z > 0.0f && touchArea.w > 0.0f) return touchArea;
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float SwipeSelector::itemPixels() const {
  // At least one pixel, because dragTo() divides by this.
  return std::max(area().z * itemDragFraction, 1.0f);
}

void SwipeSelector::update() {
  const float dt = Time::unscaledDeltaTime();
  trackTouches(dt);
  // On the frame of the release the drag is already over, so settling starts at once.
  if (isDragging()) return;
  if (arrowKeysAndWheel) readKeysAndWheel();
  settle(dt);
}

void SwipeSelector::trackTouches(float dt) {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::getTouch(i);
    if (touch.fingerId == dragFinger_) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        endDrag(touch.position.x, touch.phase == TouchPhase::Canceled);
      } else {
        dragTo(touch.position.x, dt);
      }
      return;
    }
  }
  if (isDragging()) {
    // The finger vanished without a lift (focus loss): keep the item it was over.
    endDrag(dragStartX_, true);
    return;
  }
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::getTouch(i);
    // The interface is asked by the touch's place in the list, not by its finger id.
    if (touch.phase == TouchPhase::Began && contains(area(), touch.position) &&
        !takenByInterface(i)) {
      beginDrag(touch.fingerId, touch.position.x);
      return;
    }
  }
}

void SwipeSelector::beginDrag(int fingerId, float x) {
  dragFinger_ = fingerId;
  dragStartX_ = x;
  // Catching the row mid-settle holds it where it is.
  dragStartPosition_ = position_;
  dragRawPosition_ = position_;
  // Starting from rest means a flick is judged by this drag alone.
  dragVelocity_ = 0.0f;
  settleVelocity_ = 0.0f;
  dragIsTap_ = true;
}

void SwipeSelector::dragTo(float x, float dt) {
  // Once cleared this stays cleared, so a finger that wanders off and comes back is no tap.
  if (std::abs(x - dragStartX_) > area().z * kTapSlopFraction) dragIsTap_ = false;
  // Leftward movement raises the position: with an area 1000 wide and itemDragFraction 0.5, going
  // 250 pixels left from item 1 gives 1.5.
  const float raw = dragStartPosition_ - (x - dragStartX_) / itemPixels();
  if (dt > 0.0f) {
    const float speed = (raw - dragRawPosition_) / dt;
    // The exponential makes the smoothing independent of the frame rate; at 60 frames per second
    // about 28% of the gap closes each frame.
    const float follow = 1.0f - std::exp(-kVelocityResponse * dt);
    dragVelocity_ += (speed - dragVelocity_) * follow;
  }
  dragRawPosition_ = raw;
  position_ = withOverscroll(raw);
  selected_ = clampIndex(static_cast<int>(std::lround(raw)));
}

void SwipeSelector::endDrag(float x, bool canceled) {
  dragFinger_ = -1;
  // A cancelled drag ignores both its speed and x, and picks the item nearest the last raw
  // position.
  if (canceled) {
    selected_ = clampIndex(static_cast<int>(std::lround(dragRawPosition_)));
    return;
  }
  const Vec4 rect = area();
  if (dragIsTap_) {
    if (!edgeTapsSwitchItems) return;
    const float edge = rect.z * edgeTapFraction;
    if (x < rect.x + edge) select(selected_ - 1);
    if (x >= rect.x + rect.z - edge) select(selected_ + 1);
    return;
  }
  // Released at 1.3 while moving 2 items per second, with 0.2 seconds of carry, this gives 1.7 and
  // so item 2.
  const float carried = dragRawPosition_ + dragVelocity_ * flickCarrySeconds;
  selected_ = clampIndex(static_cast<int>(std::lround(carried)));
}

void SwipeSelector::readKeysAndWheel() {
  int steps = 0;
  if (Input::getKeyDown(Key::Left)) --steps;
  if (Input::getKeyDown(Key::Right)) ++steps;
  // Wheel down (towards the player) or right goes on to the next item.
  const Vec2 wheel = Input::mouseScrollDelta();
  const float notches = wheel.x - wheel.y;
  // However far the wheel turned, it counts as one step per frame; a key pressed in the same frame
  // adds to it or cancels it.
  if (notches != 0.0f) steps += notches > 0.0f ? 1 : -1;
  if (steps != 0) select(selected_ + steps);
}

void SwipeSelector::settle(float dt) {
  const float target = static_cast<float>(selected_);
  if (dt <= 0.0f) return;
  // A critically damped spring: it arrives without overshooting, however far it starts.
  const float omega = 2.0f / std::max(settleSeconds, 1e-3f);
  const float x = omega * dt;
  // Approximates exp(-x) (0.368 at x = 1) and stays between 0 and 1 for any long frame, so the
  // spring cannot blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float offset = position_ - target;
  const float push = (settleVelocity_ + omega * offset) * dt;
  settleVelocity_ = (settleVelocity_ - omega * push) * decay;
  position_ = target + (offset + push) * decay;
  // Both must be small, or a row passing its target at speed would be stopped there.
  if (std::abs(position_ - target) < kRestDistance && std::abs(settleVelocity_) < kRestSpeed) {
    position_ = target;
    settleVelocity_ = 0.0f;
  }
}

// tanh starts with slope 1, so the row leaves the end without a jump, and it never pulls further
// than `give`. With give 0.35, a raw -0.35 shows as about -0.27.
float SwipeSelector::withOverscroll(float raw) const {
  const float last = static_cast<float>(std::max(maxIndex, 0));
  const float give = std::max(overscrollItems, 1e-3f);
  if (raw < 0.0f) return -give * std::tanh(-raw / give);
  if (raw > last) return last + give * std::tanh((raw - last) / give);
  return raw;
}

}  // namespace kv
