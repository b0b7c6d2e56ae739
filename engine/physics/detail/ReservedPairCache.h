#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace kv::physics {

// Bullet's pair cache with room for many pairs from the start. It doubles its tables whenever
// the number of overlapping pairs reaches a new high, which in a scrolling world happens now
// and then for a long time. The hash tables must match the pair array's capacity (a power of
// two), as Bullet's own growth keeps them; with no pairs yet there is nothing to rehash.
class ReservedPairCache : public btHashedOverlappingPairCache {
 public:
  static constexpr int kPairs = 4096;

  ReservedPairCache() {
    getOverlappingPairArray().reserve(kPairs);
    m_hashTable.resize(kPairs);
    m_next.resize(kPairs);
    for (int i = 0; i < kPairs; ++i) {
      m_hashTable[i] = BT_NULL_PAIR;
      m_next[i] = BT_NULL_PAIR;
    }
  }
};

}  // namespace kv::physics
