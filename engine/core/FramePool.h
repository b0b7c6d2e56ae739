#pragma once

#include <cstddef>

namespace kv {

// Recycles blocks of a few size classes (coroutine frames, scene objects, components), so that
// what is created and destroyed during play stops touching the heap once warmed up.
// Main thread only. Blocks larger than the biggest class go to the heap.
namespace frame_pool {
void* allocate(std::size_t size);
void release(void* block, std::size_t size);
// Gives every waiting block back to the heap: what one scene left behind is not kept for the
// next, which builds its own working set.
void releaseIdle();
}  // namespace frame_pool

}  // namespace kv
