/*
 * Chooses where a window opens and how large it is, in desktop coordinates. SDL supplies the first
 * display's free area, and a separate calculation without SDL calls fits and centres the requested
 * size in it.
 */
#include "engine/render/WindowPlacement.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <glm/common.hpp>
#include <string>

#include "engine/core/Log.h"

namespace kv::render {

ScreenArea placeWindow(glm::ivec2 requested, const ScreenArea& usable) {
  // The floor of 1 keeps the scale below positive when the free area is smaller than the frame
  // allowance.
  const glm::ivec2 room = glm::max(usable.size - kWindowFrameAllowance, glm::ivec2(1));
  glm::ivec2 size = glm::max(requested, glm::ivec2(1));
  if (size.x > room.x || size.y > room.y) {
    // The tighter axis scales both: 2000x1000 in a free 1016x1048 has room for 1000x1000, so it
    // opens at 1000x500, offset by (8, 274).
    const double scale =
        std::min(static_cast<double>(room.x) / size.x, static_cast<double>(room.y) / size.y);
    size = glm::max(glm::ivec2(glm::dvec2(size) * scale), glm::ivec2(1));
  }
  return {usable.origin + (usable.size - size) / 2, size};
}

ScreenArea placeOnFirstDisplay(glm::ivec2 requested) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    log::debug(std::string("window: the display's free area is unknown: ") + SDL_GetError());
    return {{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, requested};
  }
  const ScreenArea placed = placeWindow(requested, {{usable.x, usable.y}, {usable.w, usable.h}});
  if (placed.size != requested) {
    log::debug("window: " + std::to_string(requested.x) + "x" + std::to_string(requested.y) +
               " does not fit the display's free " + std::to_string(usable.w) + "x" +
               std::to_string(usable.h) + "; opening at " + std::to_string(placed.size.x) + "x" +
               std::to_string(placed.size.y));
  }
  return placed;
}

}  // namespace kv::render
