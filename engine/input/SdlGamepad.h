#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/input/Key.h"

union SDL_Event;
struct _SDL_GameController;

namespace kv {

class InputState;

// Gamepads through SDL's game controller layer, plugged in before the game starts or while it
// runs: every connected one is opened as SDL announces it and closed as it goes. Their buttons
// become the Pad keys, their left sticks the InputState's stick (with a dead zone in the middle,
// so a worn stick at rest steers nothing), and a trigger pulled past half way holds "pad
// trigger" until it is let back under a third; the stick leaning that far one way holds its
// "pad stick" key the same way, for the menus. Unplugging releases everything it held.
class SdlGamepad {
 public:
  // Of a stick's reach, what counts as at rest; the rest of the way is rescaled to [0, 1].
  static constexpr float kDeadZone = 0.2f;

  SdlGamepad() = default;
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;
  ~SdlGamepad();

  // Takes the controller events; false for any other event.
  bool handle(const SDL_Event& event, InputState& input);

  // A stick's raw axes (SDL's range, y down) as the game reads them: y up, the dead zone
  // removed, never longer than 1.
  static glm::vec2 stickOf(std::int16_t x, std::int16_t y);
  // The Pad key of an SDL game controller button, if the game uses it.
  static std::optional<Key> keyOf(std::uint8_t button);

 private:
  void open(int deviceIndex);
  void close(std::int32_t instance, InputState& input);

  std::vector<_SDL_GameController*> open_;
  std::int16_t stickX_ = 0;
  std::int16_t stickY_ = 0;
  std::int16_t leftTrigger_ = 0;
  std::int16_t rightTrigger_ = 0;
};

}  // namespace kv
