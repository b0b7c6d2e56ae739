#pragma once

#include "engine/math/Math.h"

namespace game {

// The box the player ship is held in. With yMin equal to yMax the ship flies at one height.
struct Boundary {
  float xMin = -20.0f;
  float xMax = 0.0f;
  float yMin = 2.0f;
  float yMax = 2.0f;
  float zMin = -7.0f;
  float zMax = 6.0f;

  kv::Vec3 clamp(const kv::Vec3& point) const {
    return {glm::clamp(point.x, xMin, xMax), glm::clamp(point.y, yMin, yMax),
            glm::clamp(point.z, zMin, zMax)};
  }
};

}  // namespace game
