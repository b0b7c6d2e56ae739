#pragma once

#include "engine/math/Math.h"

namespace kv {

// A half-line: where it starts and the way it goes (unit length when made by a camera). Cameras
// make them from screen points; physics casts them.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace kv
