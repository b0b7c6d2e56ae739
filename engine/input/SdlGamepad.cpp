/*
 * Turns SDL game controller events into key calls and a stick position on the InputState. Buttons
 * map straight to keys. Axis events each carry one axis, so the latest raw values are stored, and
 * each motion recomputes the stick, its four direction keys and the trigger key from them. Those
 * values are shared by the open pads: events are not told apart by the pad they come from.
 */
#include "engine/input/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace kv {
namespace {

constexpr float kAxisReach = 32767.0f;
// A trigger holds "pad trigger", and the stick leaning one way its "pad stick" key, from past
// half way until let back under a third, so a finger resting near the middle does not flicker
// the boost or skip through a menu.
constexpr float kHoldPress = 0.5f;
constexpr float kHoldRelease = 0.33f;

float axisValue(std::int16_t raw) {
  // Raw values run from -32768 to 32767, so the lowest one divides to slightly below -1 and needs
  // the clamp.
  return std::clamp(static_cast<float>(raw) / kAxisReach, -1.0f, 1.0f);
}

// Between the two limits neither call is made and the key keeps its state: 0.6 presses, 0.4 then
// leaves it held, 0.3 releases it. Beyond a limit the call repeats with each motion event, not
// just on the crossing.
void holdWithGive(InputState& input, Key key, float amount) {
  if (amount > kHoldPress) input.pressKey(key);
  if (amount < kHoldRelease) input.releaseKey(key);
}

}  // namespace

// Closes the pads still open, so this must run before SDL is shut down.
SdlGamepad::~SdlGamepad() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
}

// SDL's y axis grows downwards, hence the minus. The dead zone is round, and the rest is stretched
// so that reach starts at 0 on its edge rather than jumping. A full diagonal of (1, 1) has length
// 1.41; reach is capped at 1 and the result is about (0.71, 0.71), enough to hold two direction
// keys at once.
glm::vec2 SdlGamepad::stickOf(std::int16_t x, std::int16_t y) {
  const glm::vec2 raw(axisValue(x), -axisValue(y));
  const float length = glm::length(raw);
  if (length <= kDeadZone) return glm::vec2(0.0f);
  const float reach = std::min((length - kDeadZone) / (1.0f - kDeadZone), 1.0f);
  // The early return above also keeps a centred stick from dividing by zero.
  return raw / length * reach;
}

std::optional<Key> SdlGamepad::keyOf(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::PadRightShoulder;
    default:
      return std::nullopt;
  }
}

bool SdlGamepad::handle(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<Key> key = keyOf(event.cbutton.button)) {
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
          input.pressKey(*key);
        } else {
          input.releaseKey(*key);
        }
      }
      // True means the event was a gamepad's, even when its button has no key.
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const std::int16_t value = event.caxis.value;
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          stickX_ = value;
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          stickY_ = value;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          leftTrigger_ = value;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          rightTrigger_ = value;
          break;
        default:
          return true;
      }
      const glm::vec2 stick = stickOf(stickX_, stickY_);
      input.setGamepadStick(stick);
      holdWithGive(input, Key::PadStickUp, stick.y);
      holdWithGive(input, Key::PadStickDown, -stick.y);
      holdWithGive(input, Key::PadStickLeft, -stick.x);
      holdWithGive(input, Key::PadStickRight, stick.x);
      // The stronger trigger decides, so letting one go keeps the key held while the other is
      // still pulled.
      holdWithGive(input, Key::PadTrigger,
                   std::max(axisValue(leftTrigger_), axisValue(rightTrigger_)));
      return true;
    }
    default:
      return false;
  }
}

void SdlGamepad::open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log::error(std::string("input: a gamepad was plugged in but cannot be opened: ") +
               SDL_GetError());
    return;
  }
  // SDL announces the pads present at start-up as well; one opened twice is closed once.
  if (std::find(open_.begin(), open_.end(), controller) != open_.end()) {
    // SDL counts opens of the same pad and returns the same pointer; this gives back the extra
    // one.
    SDL_GameControllerClose(controller);
    return;
  }
  open_.push_back(controller);
  const char* name = SDL_GameControllerName(controller);
  log::debug(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
}

// Removal events name a pad by instance id, while added events carry a device index, so the pad is
// searched for by the id of its joystick.
void SdlGamepad::close(std::int32_t instance, InputState& input) {
  const auto found = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
  });
  if (found != open_.end()) {
    SDL_GameControllerClose(*found);
    open_.erase(found);
  }
  // What the pad held must not stay held after it is gone.
  for (int k = static_cast<int>(Key::PadA); k < kKeyCount; ++k)
    input.releaseKey(static_cast<Key>(k));
  // Without this, the next motion event on another axis would bring back the old values, such as a
  // trigger that was pulled when the pad went away.
  stickX_ = stickY_ = leftTrigger_ = rightTrigger_ = 0;
  input.setGamepadStick(glm::vec2(0.0f));
  log::debug("input: gamepad disconnected");
}

}  // namespace kv
