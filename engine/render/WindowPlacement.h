#pragma once

#include <glm/vec2.hpp>

namespace kv::render {

// A rectangle in the desktop's screen coordinates.
struct ScreenArea {
  glm::ivec2 origin{0};
  glm::ivec2 size{0};

  bool operator==(const ScreenArea&) const = default;
};

// Room left around a window's drawing area for the frame the window manager adds (title bar and
// borders), which is not known until the window is on screen.
inline constexpr glm::ivec2 kWindowFrameAllowance{16, 48};

// Where a window whose drawing area is `requested` opens on a display whose free area (without
// panels and docks) is `usable`: centred in it, at the size asked when that fits with its frame,
// otherwise shrunk just enough to fit, keeping the requested aspect.
ScreenArea placeWindow(glm::ivec2 requested, const ScreenArea& usable);

// placeWindow on the first display's free area; centred at the size asked when SDL cannot say
// what that area is.
ScreenArea placeOnFirstDisplay(glm::ivec2 requested);

}  // namespace kv::render
