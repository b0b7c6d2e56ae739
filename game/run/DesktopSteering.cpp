/*
 * Turns held keys and the gamepad stick into a push no longer than one, and a push into a new
 * target inside the ship's box.
 */
#include "game/run/DesktopSteering.h"

#include <glm/geometric.hpp>

#include "engine/input/InputState.h"

namespace game {
namespace {

using kv::Key;

bool anyHeld(const kv::InputState& input, std::initializer_list<Key> keys) {
  for (const Key key : keys) {
    if (input.getKey(key)) return true;
  }
  return false;
}

float axis(const kv::InputState& input, std::initializer_list<Key> negative,
           std::initializer_list<Key> positive) {
  // Opposite keys held together cancel out, and two keys for the same side count once.
  return (anyHeld(input, positive) ? 1.0f : 0.0f) - (anyHeld(input, negative) ? 1.0f : 0.0f);
}

kv::Vec2 atMostOne(kv::Vec2 push) {
  const float length = glm::length(push);
  // Right and up together give (1, 1), length 1.41, scaled to about (0.71, 0.71); a zero push is
  // returned as it is, never divided.
  return length > 1.0f ? push / length : push;
}

}  // namespace

kv::Vec2 DesktopSteering::direction(const kv::InputState& input) {
  const kv::Vec2 keys(
      axis(input, {Key::Left, Key::A, Key::PadLeft}, {Key::Right, Key::D, Key::PadRight}),
      axis(input, {Key::Down, Key::S, Key::PadDown}, {Key::Up, Key::W, Key::PadUp}));
  // Limited again after the sum, so keys and stick pushed the same way are no faster than either
  // alone.
  return atMostOne(atMostOne(keys) + input.gamepadStick());
}

bool DesktopSteering::boosting(const kv::InputState& input) {
  return anyHeld(input, {Key::LeftShift, Key::RightShift, Key::PadA, Key::PadRightShoulder,
                         Key::PadLeftShoulder, Key::PadTrigger});
}

kv::Vec3 DesktopSteering::moveTarget(const kv::Vec3& target, kv::Vec2 direction, float seconds,
                                     const Boundary& box) {
  const kv::Vec2 step = direction * (kUnitsPerSecond * seconds);
  // The push's y moves the target along z; its height changes only if the box clamps it.
  return box.clamp({target.x + step.x, target.y, target.z + step.y});
}

}  // namespace game
