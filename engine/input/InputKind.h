#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// The kind of device an input came from. A touch is made by a finger (Touch) or by a mouse
// button held down on a desktop (Mouse); the kind of the player's latest input lets a prompt
// name the gesture they would make ("Tap to play", "Click to play").
enum class InputKind : std::uint8_t { Touch, Mouse, Keyboard, Gamepad };

// "touch", "mouse", "keyboard", "gamepad".
std::string_view inputKindName(InputKind kind);
std::optional<InputKind> inputKindFromName(std::string_view name);

}  // namespace kv
