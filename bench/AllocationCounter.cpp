/*
 * Routes the replaced forms of operator new through allocate(), which raises one process-wide
 * counter and takes memory from malloc or aligned_alloc. The forms of delete hand it back to free,
 * which accepts memory from both. The counter only grows, so the allocations of a stretch of code
 * are the difference between two readings.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace kv::bench {
namespace {

// Initialised at compile time, so allocations made by static constructors before main are counted
// too.
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment) {
  // Counted before the attempt, so a request that fails counts as well.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for zero bytes, which would look like a failure below, while operator
  // new must return a real pointer.
  if (size == 0) size = 1;
  void* memory = nullptr;
  // malloc already guarantees this much alignment. Above it the size is rounded up: 100 bytes
  // aligned to 64 become 163 / 64 * 64 = 128.
  if (alignment <= alignof(std::max_align_t)) {
    memory = std::malloc(size);
  } else {
    // aligned_alloc wants the size to be a multiple of the alignment.
    memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  }
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

std::uint64_t allocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

void countAllocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace kv::bench

void* operator new(std::size_t size) {
  return kv::bench::allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
  return kv::bench::allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return kv::bench::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return kv::bench::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The function is noexcept, so a bad_alloc that escaped would end the program.
  try {
    return kv::bench::allocate(size, alignof(std::max_align_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  // Forwards to the single-object form, so the request is counted once.
  return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
