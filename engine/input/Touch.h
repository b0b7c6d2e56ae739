#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/input/InputKind.h"

namespace kv {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame.
//
// Positions are in screen pixels with the origin at the bottom-left corner of the screen and y
// pointing up, which is what camera rays through screen points expect; (0, 0) is the outer
// corner of the bottom-left pixel and (width, height) the outer corner of the top-right one.
// deltaPosition is the movement since the previous frame (zero on the frame it began). kind is
// what makes the touch: a finger (Touch) or a mouse button held down (Mouse), which unlike a
// finger can rest perfectly still.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  InputKind kind = InputKind::Touch;

  friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace kv
