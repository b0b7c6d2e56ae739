/*
 * Sorts incoming SDL events into changes on an InputState. The gamepad gets each event first, and
 * what it does not take is dispatched by type to the mouse, key and finger handlers, with
 * positions converted to pixels and y growing upwards. The second mouse contact is never pressed
 * by a handler directly: button and Shift handlers update their own state first and then call
 * syncSecondary, which derives it from what is held. Contacts and keys live in the InputState;
 * only the right button's state is remembered here.
 */
#include "engine/input/SdlInputMapper.h"

#include <SDL.h>

#include <optional>

#include "engine/input/InputState.h"

namespace kv {
namespace {

// Letters, digits and F-keys are mapped by offset, so Key must list each of those runs without
// gaps and in SDL's order: SDLK_c lies 2 past SDLK_a and becomes Key::A + 2. Keys without a
// mapping give nullopt, which handleKey drops.
std::optional<Key> keyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  }
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

}  // namespace

glm::vec2 SdlInputMapper::mouseToScreen(int x, int y, const InputState& input) const {
  // The centre of the pixel under the cursor, flipped so that y grows upwards.
  const float height = static_cast<float>(input.screenSize().y);
  // With 2 pixels per point and a screen 200 pixels high, window point (0, 0) becomes (1, 199),
  // the middle of the 2 x 2 pixel block in the top-left corner.
  return {(static_cast<float>(x) + 0.5f) * pixelsPerPoint_,
          height - (static_cast<float>(y) + 0.5f) * pixelsPerPoint_};
}

void SdlInputMapper::handle(const SDL_Event& event, InputState& input) {
  if (gamepad_.handle(event, input)) return;
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      const glm::vec2 position = mouseToScreen(event.motion.x, event.motion.y, input);
      input.setMousePosition(position);
      input.moveContact(kPrimaryMouse, position);
      input.moveContact(kSecondaryMouse, position);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN, input);
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Natural scrolling reports the wheel flipped; the game wants what the hand did.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.addMouseScroll(
          glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event, event.type == SDL_KEYDOWN, input);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event, input);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases that happen while another window has focus never reach us.
        input.cancelEverything();
        // This flag is kept outside the InputState, so it needs its own reset; left set, the next
        // left press would bring the second contact down with no right button held.
        rightDown_ = false;
      }
      return;
    default:
      return;
  }
}

void SdlInputMapper::handleMouseButton(const SDL_Event& event, bool pressed, InputState& input) {
  if (event.button.which == SDL_TOUCH_MOUSEID) return;
  const glm::vec2 position = mouseToScreen(event.button.x, event.button.y, input);
  input.setMousePosition(position);
  if (event.button.button == SDL_BUTTON_LEFT) {
    if (pressed) {
      input.pressContact(kPrimaryMouse, position, InputKind::Mouse);
    } else {
      input.releaseContact(kPrimaryMouse, position);
    }
  } else if (event.button.button == SDL_BUTTON_RIGHT) {
    // Only noted here: a right press before the left one makes no contact until the left button
    // goes down, and the sync below then adds the second after the first.
    rightDown_ = pressed;
  } else {
    return;
  }
  syncSecondary(input);
}

void SdlInputMapper::handleKey(const SDL_Event& event, bool pressed, InputState& input) {
  // SDL repeats key-down events while a key is held; only the first one is a press.
  if (event.key.repeat != 0) return;
  const std::optional<Key> key = keyFromSdl(event.key.keysym.sym);
  if (!key) return;
  if (pressed) {
    input.pressKey(*key);
  } else {
    input.releaseKey(*key);
  }
  // Must come after the key change above, since syncSecondary reads Shift back from the
  // InputState.
  if (*key == Key::LeftShift || *key == Key::RightShift) syncSecondary(input);
}

void SdlInputMapper::handleFinger(const SDL_Event& event, InputState& input) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;
  // Finger coordinates are normalised to the window with y down.
  const glm::vec2 size(input.screenSize());
  // On a 1000 x 500 screen a finger at (0.25, 0.2) lands on (250, 400).
  const glm::vec2 position(finger.x * size.x, (1.0f - finger.y) * size.y);
  const ContactId id{ContactSource::Finger, finger.fingerId};
  if (event.type == SDL_FINGERDOWN) {
    input.pressContact(id, position);
  } else if (event.type == SDL_FINGERMOTION) {
    input.moveContact(id, position);
  } else {
    input.releaseContact(id, position);
  }
}

// Compares what should be down with what is down and acts only on a difference, so repeated calls
// are harmless. Letting go of the right button while Shift is still held, for example, changes
// nothing.
void SdlInputMapper::syncSecondary(InputState& input) {
  const bool shift = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
  const bool wanted = input.hasContact(kPrimaryMouse) && (rightDown_ || shift);
  const bool down = input.hasContact(kSecondaryMouse);
  if (wanted && !down) {
    input.pressContact(kSecondaryMouse, input.mousePosition(), InputKind::Mouse);
  }
  if (!wanted && down) input.releaseContact(kSecondaryMouse, input.mousePosition());
}

}  // namespace kv
