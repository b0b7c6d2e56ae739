#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/ColliderShape.h"

// A lane like the game's, for the physics benchmarks: obstacles, coins and enemies scroll
// towards -x past the ship, which is a dynamic hull held inside its box and steered by
// velocity; shots test overlaps and touches cast rays at the drag plane. The same load runs on
// the physics world directly and through the components.
namespace kv::bench {

inline constexpr float kLaneStep = 0.02f;
inline constexpr int kLaneWarmUpSteps = 200;
inline constexpr int kLaneOverlapsPerStep = 50;
inline constexpr int kLaneRaysPerStep = 20;
inline constexpr int kDragPlaneLayer = 8;
inline constexpr int kShipLayer = 9;

struct LaneMover {
  ColliderShape shape;
  int layer = 0;
  bool trigger = false;
  glm::vec3 start{0.0f};
};

inline std::vector<LaneMover> laneMovers(int count) {
  std::vector<LaneMover> movers;
  for (int i = 0; i < count; ++i) {
    LaneMover mover;
    mover.shape = i % 3 == 0
                      ? ColliderShape::sphere({}, 0.5f)
                      : ColliderShape::box({}, {1.0f, 1.0f + static_cast<float>(i % 4), 1.0f});
    mover.layer = i % 4;
    mover.trigger = i % 10 == 0;
    mover.start = {-20.0f + static_cast<float>(i % 50), 0.5f + static_cast<float>(i % 3),
                   -5.0f + static_cast<float>(i % 11)};
    movers.push_back(mover);
  }
  return movers;
}

// Where a mover that started at `start` is after `time` seconds.
inline glm::vec3 laneMoverAt(glm::vec3 start, float time) {
  start.x -= std::fmod(time * 9.0f, 50.0f);
  if (start.x < -30.0f) start.x += 50.0f;
  return start;
}

inline const glm::vec3 kDragPlaneCenter{0.0f, 2.0f, 0.0f};
inline const glm::vec3 kDragPlaneSize{60.0f, 0.1f, 20.0f};
inline const glm::vec3 kShipStart{-5.0f, 2.0f, 0.0f};

inline std::vector<glm::vec3> shipHull() {
  return {{1.0f, 0.0f, 0.0f},
          {-1.0f, 0.3f, 0.0f},
          {-1.0f, -0.2f, 0.8f},
          {-1.0f, -0.2f, -0.8f},
          {-0.5f, 0.0f, 0.0f}};
}

inline glm::vec3 shipVelocity(float time) {
  return {0.0f, 0.0f, 4.0f * std::sin(time * 2.0f)};
}

inline glm::vec3 clampShip(glm::vec3 position) {
  return glm::clamp(position, glm::vec3(-6.0f, 2.0f, -4.0f), glm::vec3(-3.0f, 2.0f, 4.0f));
}

inline glm::vec3 shotCenter(int i) {
  return {-4.0f + 0.5f * static_cast<float>(i), 2.0f, -4.0f + 0.16f * static_cast<float>(i)};
}
inline float shotRadius(int i) {
  return 1.0f + static_cast<float>(i % 2);
}

inline glm::vec3 touchOrigin(int i) {
  return {-5.0f + 0.3f * static_cast<float>(i), 20.0f, -3.0f};
}
inline const glm::vec3 kTouchDirection{0.0f, -1.0f, 0.15f};

}  // namespace kv::bench
