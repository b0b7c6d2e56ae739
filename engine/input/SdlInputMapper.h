#pragma once

#include <glm/vec2.hpp>

#include "engine/input/ContactId.h"
#include "engine/input/SdlGamepad.h"

union SDL_Event;

namespace kv {

class InputState;

// Turns SDL events into contacts and keys on an InputState.
//
// Fingers on a touch screen become touches. On a desktop the left mouse button is the first
// touch and steers; while it is down, the right mouse button or either Shift key adds a second
// touch that stays down for as long as they are held, which the game reads as the boost finger.
// The mouse only ever makes those two touches, always at the cursor, always in that order, so the
// second touch never outlives the first. Mouse events that SDL synthesises from fingers (and
// fingers it synthesises from the mouse) are ignored, so one contact is never counted twice.
// Keyboard keys are mapped by their layout meaning, so "e" is the key that types e. Gamepads go
// through SdlGamepad.
class SdlInputMapper {
 public:
  static constexpr ContactId kPrimaryMouse{ContactSource::Mouse, 0};
  static constexpr ContactId kSecondaryMouse{ContactSource::Mouse, 1};

  // Drawable pixels per window coordinate: 1 unless the window is high-DPI. Mouse coordinates come
  // in window coordinates, touches and the screen size in pixels.
  void setPixelsPerPoint(float scale) { pixelsPerPoint_ = scale; }

  void handle(const SDL_Event& event, InputState& input);

 private:
  glm::vec2 mouseToScreen(int x, int y, const InputState& input) const;
  void handleMouseButton(const SDL_Event& event, bool pressed, InputState& input);
  void handleKey(const SDL_Event& event, bool pressed, InputState& input);
  void handleFinger(const SDL_Event& event, InputState& input);
  // Presses or releases the second mouse touch to match the buttons and Shift.
  void syncSecondary(InputState& input);

  SdlGamepad gamepad_;
  float pixelsPerPoint_ = 1.0f;
  bool rightDown_ = false;
};

}  // namespace kv
