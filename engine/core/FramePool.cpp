#include "engine/core/FramePool.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <new>

namespace kv::frame_pool {
namespace {

// Small blocks come in steps of 16 bytes so that they pack as closely as the heap would pack
// them, and the sizes of most components (a few hundred bytes) in steps of 64, so that a
// component just past a boundary does not take twice its size; larger blocks in powers of two.
constexpr std::size_t kStep = 16;
constexpr int kSteppedClasses = 16;  // 16 B ... 256 B
constexpr std::size_t kLargestStepped = kStep * kSteppedClasses;
constexpr std::size_t kWideStep = 64;
constexpr int kWideClasses = 12;  // 320 B ... 1 KiB
constexpr std::size_t kLargestWide = kLargestStepped + kWideStep * kWideClasses;
constexpr int kClassCount = kSteppedClasses + kWideClasses + 3;  // then 2 KiB ... 8 KiB

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClassCount>& freeLists() {
  static std::array<FreeBlock*, kClassCount> lists{};
  return lists;
}

// -1 for sizes the heap serves directly (none, or above the largest class).
int sizeClass(std::size_t size) {
  if (size == 0) return -1;
  if (size <= kLargestStepped) return static_cast<int>((size - 1) / kStep);
  if (size <= kLargestWide) {
    return kSteppedClasses + static_cast<int>((size - kLargestStepped - 1) / kWideStep);
  }
  std::size_t capacity = kLargestWide * 2;
  for (int index = kSteppedClasses + kWideClasses; index < kClassCount; ++index, capacity *= 2) {
    if (size <= capacity) return index;
  }
  return -1;
}

std::size_t capacityOf(int index) {
  if (index < kSteppedClasses) return kStep * static_cast<std::size_t>(index + 1);
  if (index < kSteppedClasses + kWideClasses) {
    return kLargestStepped + kWideStep * static_cast<std::size_t>(index - kSteppedClasses + 1);
  }
  return kLargestWide << (index - kSteppedClasses - kWideClasses + 1);
}

}  // namespace

// Under AddressSanitizer a block is poisoned beyond the size asked for while in use, and past
// its free-list link while it waits, so the pool hides neither an overrun nor a use after
// release from the checks. The link stays readable so that the leak checker, which skips
// poisoned memory, still reaches every waiting block. Outside the sanitizer the poisoning
// compiles to nothing.
void* allocate(std::size_t size) {
  const int index = sizeClass(size);
  if (index < 0) return ::operator new(size);
  const std::size_t capacity = capacityOf(index);
  FreeBlock*& head = freeLists()[static_cast<std::size_t>(index)];
  void* block = head;
  if (block) {
    head = head->next;
  } else {
    block = ::operator new(capacity);
  }
  ASAN_POISON_MEMORY_REGION(block, capacity);
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

void release(void* block, std::size_t size) {
  const int index = sizeClass(size);
  if (index < 0) {
    ::operator delete(block);
    return;
  }
  const std::size_t capacity = capacityOf(index);
  FreeBlock*& head = freeLists()[static_cast<std::size_t>(index)];
  // A block asked for with fewer bytes than the link has the rest of the link poisoned.
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
  head = new (block) FreeBlock{head};
  ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(block) + sizeof(FreeBlock),
                            capacity - sizeof(FreeBlock));
}

void releaseIdle() {
  auto& lists = freeLists();
  for (std::size_t index = 0; index < lists.size(); ++index) {
    const std::size_t capacity = capacityOf(static_cast<int>(index));
    while (FreeBlock* block = lists[index]) {
      ASAN_UNPOISON_MEMORY_REGION(block, capacity);
      lists[index] = block->next;
      ::operator delete(block);
    }
  }
}

}  // namespace kv::frame_pool
