#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// The keyboard keys the game and the desktop mapping know about, and the buttons of a gamepad
// ("pad a", "pad start"; "pad trigger" is held while either trigger is pulled more than half
// way, "pad stick up" and its kin while the left stick leans well over that way). Game code names
// keys by their lower-case names ("space", "e", "escape", "f11", "return", "left ctrl"); hot paths
// may use the enumerators instead and skip the name lookup.
enum class Key : std::uint8_t {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Tab, Backspace, Delete,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight,
  PadLeftShoulder, PadRightShoulder, PadTrigger,
  PadStickUp, PadStickDown, PadStickLeft, PadStickRight,
  // clang-format on
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Whether the key is a gamepad's button rather than a keyboard's.
constexpr bool isGamepadKey(Key key) {
  return key >= Key::PadA && key < Key::Count;
}

// The key's name as game code writes it.
std::string_view keyName(Key key);

// The key with exactly this name (names are lower case), or nothing.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace kv
