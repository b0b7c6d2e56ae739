/*
 * Builds SDL events by hand for the input tests and makes touches readable when an assertion
 * fails. The builders fill in only the fields they name, so a test that depends on another field,
 * such as a timestamp or window id, has to set it itself.
 */
#pragma once

#include <SDL.h>

#include <ostream>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/Touch.h"

namespace kv::test {

// The default device is an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event as one that
// SDL made from a touch.
inline SDL_Event mouseButtonEvent(bool pressed, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.which = which;
  event.button.button = button;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

inline SDL_Event mouseMotionEvent(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

inline SDL_Event keyEvent(bool pressed, SDL_Keycode sym, bool repeat = false) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  return event;
}

// SDL gives x and y as fractions of the window with y growing downwards, not as pixels. The
// default device differs from SDL_MOUSE_TOUCHID, so the event counts as a real finger.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y,
                             SDL_TouchID device = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

inline SDL_Event focusLostEvent() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

inline std::vector<Touch> touchesOf(const InputState& input) {
  // A copy, so the result stays as it was when the input moves on to the next frame.
  return {input.touches().begin(), input.touches().end()};
}

}  // namespace kv::test

// Readable failure messages; found by argument-dependent lookup, so they live beside the types.
namespace kv {

inline std::ostream& operator<<(std::ostream& out, TouchPhase phase) {
  // Indexed by the enum's value, so the names must follow the order of TouchPhase, and a new phase
  // needs a name here too.
  constexpr const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return out << kNames[static_cast<int>(phase)];
}

inline void PrintTo(const Touch& touch, std::ostream* out) {
  *out << "{finger " << touch.fingerId << " at (" << touch.position.x << ", " << touch.position.y
       << ") delta (" << touch.deltaPosition.x << ", " << touch.deltaPosition.y << ") "
       << touch.phase << "}";
}

}  // namespace kv
