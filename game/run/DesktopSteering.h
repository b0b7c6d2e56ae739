#pragma once

#include "engine/math/Math.h"
#include "game/run/Boundary.h"

namespace kv {
class InputState;
}

namespace game {

// Steering without a touch screen: the arrow keys and WASD, or a gamepad's left stick, move the
// point the ship flies to at a steady rate inside its box, and Shift, the gamepad's A, a
// shoulder or a trigger boosts. The camera looks down the box from behind the ship's side, so
// screen right is world +x and screen up world +z.
struct DesktopSteering {
  // World units a second at a full push: the box's depth in about a second.
  static constexpr float kUnitsPerSecond = 14.0f;

  // What the keys and the stick ask for this frame, in screen directions (x right, y up), at
  // most 1 long: keys push fully (diagonals no faster than straight), the stick as far as it is
  // pushed; both at once add up. Opposite keys cancel.
  static kv::Vec2 direction(const kv::InputState& input);
  // Whether a boost key or button is held.
  static bool boosting(const kv::InputState& input);
  // The target moved by a push of `direction` for `seconds`, kept in the box.
  static kv::Vec3 moveTarget(const kv::Vec3& target, kv::Vec2 direction, float seconds,
                             const Boundary& box);
};

}  // namespace game
