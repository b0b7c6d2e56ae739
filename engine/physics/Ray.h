#pragma once

#include "engine/math/Math.h"

namespace kv {

// A half-line from `origin` along `direction` (any length but zero).
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 getPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace kv
