#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FramePool.h"

namespace kv {

// A standard allocator on the frame pool, for the short lists that come and go with every
// object (its components, its children): spawning and destroying in steady play reuses them
// instead of going to the heap.
template <class T>
class FramePoolAllocator {
 public:
  static_assert(alignof(T) <= alignof(std::max_align_t), "the frame pool aligns to max_align_t");
  using value_type = T;

  FramePoolAllocator() = default;
  template <class U>
  FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(std::size_t count) {
    return static_cast<T*>(frame_pool::allocate(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    frame_pool::release(memory, count * sizeof(T));
  }

  friend bool operator==(const FramePoolAllocator&, const FramePoolAllocator&) { return true; }
};

// A list on the frame pool, for the lists a component carries: copying a template into each of
// its clones (a shot, a formation) then reuses the blocks of clones gone before.
template <class T>
using FramePoolVector = std::vector<T, FramePoolAllocator<T>>;

}  // namespace kv
