/*
 * Keeps the layer matrix symmetric by writing both halves, and the ignored pairs as sorted, unique
 * keys that binary search can find.
 */
#include "engine/physics/CollisionRules.h"

#include <algorithm>

namespace kv {

CollisionRules::CollisionRules() {
  rows_.fill(kAllLayers);
}

void CollisionRules::setLayersCollide(int a, int b, bool collide) {
  if (collide) {
    rows_[a] |= layerBit(b);
    rows_[b] |= layerBit(a);
  } else {
    rows_[a] &= ~layerBit(b);
    rows_[b] &= ~layerBit(a);
  }
}

void CollisionRules::setIgnored(ColliderId a, ColliderId b, bool ignore) {
  const std::uint64_t key = pairKey(a, b);
  const auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
  const bool known = at != ignoredPairs_.end() && *at == key;
  if (ignore && !known) ignoredPairs_.insert(at, key);
  if (!ignore && known) ignoredPairs_.erase(at);
}

void CollisionRules::forget(ColliderId collider) {
  // Erasing keeps the remaining keys in order, so the list needs no new sort.
  std::erase_if(ignoredPairs_, [collider](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == collider.value ||
           static_cast<std::uint32_t>(key) == collider.value;
  });
}

std::uint64_t CollisionRules::pairKey(ColliderId a, ColliderId b) {
  // Ordering the ids gives both argument orders one key: (7, 3) and (3, 7) both put 3 in the high
  // half and 7 in the low.
  const auto [low, high] = std::minmax(a.value, b.value);
  return std::uint64_t{low} << 32 | high;
}

}  // namespace kv
