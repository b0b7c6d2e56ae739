#pragma once

#include <array>
#include <span>

#include "engine/math/Math.h"

namespace kv {
class Collider;
}

namespace game {

// How a good player would rate each lane across the play area, from what lies ahead of the
// ship: coins and powerups to fly through, enemies to line up with (the guns fire straight
// ahead), and walls, obstacles and enemy fire to keep out of. The nearer a thing, the more it
// counts. Powerups float without colliders, so they are added one by one.
class DemoLanes {
 public:
  static constexpr int kLaneCount = 14;

  // Forgets the last look; every lane is worth nothing.
  void clear();
  // Rates the lanes from `zMin` to `zMax` (both included) for a ship at `ship`, by what the
  // colliders show.
  void look(std::span<kv::Collider* const> colliders, const kv::Vec3& ship, float zMin, float zMax);
  // A powerup at `at` (after look() of the same ship).
  void addPickup(const kv::Vec3& at, const kv::Vec3& ship);

  // The z of the best lane; among equals the one nearest to `near`. Nothing worth going for
  // and nothing in the way: `near` itself.
  float best(float near) const;
  // Whether something ahead stands in the lane at z.
  bool blocked(float z) const;
  float laneZ(int lane) const;
  float worth(int lane) const { return worth_[static_cast<std::size_t>(lane)]; }

 private:
  void add(float zFrom, float zTo, float amount);
  int laneOf(float z) const;

  std::array<float, kLaneCount> worth_{};
  std::array<bool, kLaneCount> blocked_{};
  float zMin_ = 0.0f;
  float zMax_ = 0.0f;
};

}  // namespace game
