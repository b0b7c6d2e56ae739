/*
 * Converts input kinds to names and back through one table, whose order must follow the enum.
 */
#include "engine/input/InputKind.h"

#include <array>

namespace kv {
namespace {

// Indexed by the enumerator's value.
constexpr std::array<std::string_view, 4> kNames = {"touch", "mouse", "keyboard", "gamepad"};

}  // namespace

std::string_view inputKindName(InputKind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

std::optional<InputKind> inputKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact, so "Touch" gives nullopt.
    if (kNames[i] == name) return static_cast<InputKind>(i);
  }
  return std::nullopt;
}

}  // namespace kv
