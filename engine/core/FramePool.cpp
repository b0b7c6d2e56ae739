#include "engine/core/FramePool.h"

#include <array>
#include <new>

namespace kv::frame_pool {
namespace {

constexpr std::size_t kSmallest = 64;
constexpr int kClassCount = 8;  // 64 B ... 8 KiB

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClassCount>& freeLists() {
  static std::array<FreeBlock*, kClassCount> lists{};
  return lists;
}

int sizeClass(std::size_t size) {
  std::size_t capacity = kSmallest;
  for (int index = 0; index < kClassCount; ++index, capacity *= 2) {
    if (size <= capacity) return index;
  }
  return -1;
}

}  // namespace

void* allocate(std::size_t size) {
  const int index = sizeClass(size);
  if (index < 0) return ::operator new(size);
  FreeBlock*& head = freeLists()[static_cast<std::size_t>(index)];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return ::operator new(kSmallest << index);
}

void release(void* block, std::size_t size) {
  const int index = sizeClass(size);
  if (index < 0) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeLists()[static_cast<std::size_t>(index)];
  head = new (block) FreeBlock{head};
}

}  // namespace kv::frame_pool
