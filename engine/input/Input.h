#pragma once

#include <string_view>

#include "engine/input/InputKind.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace kv {

// What game code asks about the player's input this frame, from the current InputSystem.
// Touch positions are pixels with the origin at the bottom-left. Without an input system
// (a bare world in a test) nothing is ever pressed.
class Input {
 public:
  static int touchCount();
  // The touch at an index in [0, touchCount()), oldest first.
  static Touch getTouch(int index);

  // Named buttons: "Fire1".
  static bool getButtonDown(std::string_view button);
  static bool getButton(std::string_view button);
  static bool getButtonUp(std::string_view button);

  static bool getKeyDown(Key key);
  static bool getKey(Key key);
  static bool getKeyUp(Key key);
  // Keys by their lower-case names ("space", "escape", "f11").
  static bool getKeyDown(std::string_view key);
  static bool getKey(std::string_view key);
  static bool getKeyUp(std::string_view key);

  static Vec2 mousePosition();
  // Mouse wheel notches turned this frame: y > 0 up (away from the player), x > 0 right.
  static Vec2 mouseScrollDelta();

  // The kind of device of the player's latest input (see InputState::lastInputKind).
  static InputKind lastInputKind();
};

}  // namespace kv
