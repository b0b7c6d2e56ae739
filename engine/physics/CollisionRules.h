#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace kv {

// Which colliders may touch: a symmetric 32 x 32 layer matrix (everything collides by default)
// and pairs of colliders told to ignore each other.
class CollisionRules {
 public:
  CollisionRules();

  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return (rows_[a] & layerBit(b)) != 0; }
  LayerBits layersCollidingWith(int layer) const { return rows_[layer]; }

  void setIgnored(ColliderId a, ColliderId b, bool ignore);
  bool ignored(ColliderId a, ColliderId b) const {
    return !ignoredPairs_.empty() &&
           std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), pairKey(a, b));
  }
  // Forgets every pair that names this collider (it is being destroyed).
  void forget(ColliderId collider);

  bool allows(int layerA, ColliderId a, int layerB, ColliderId b) const {
    return layersCollide(layerA, layerB) && !ignored(a, b);
  }

 private:
  static std::uint64_t pairKey(ColliderId a, ColliderId b);

  std::array<LayerBits, kLayerCount> rows_;
  // Sorted. A flat list, since pairs come and go in play (a missile ignores its ship) and keep
  // its capacity, and there are few.
  std::vector<std::uint64_t> ignoredPairs_;
};

}  // namespace kv
