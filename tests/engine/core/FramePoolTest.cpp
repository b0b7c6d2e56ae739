#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FramePool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {
namespace {

struct Block {
  std::size_t size;
  unsigned char* memory;
  unsigned char fill;
};

// Sizes on both sides of every class boundary, and beyond the largest class. Under the
// sanitizers a block smaller than asked for is reported as the bytes are written.
constexpr std::array<std::size_t, 19> kSizes{1,    15,   16,   17,   255,  256,  257,
                                             320,  321,  1000, 1024, 1025, 2048, 2049,
                                             4096, 4097, 8192, 8193, 20000};

std::vector<Block> allocateAll(unsigned char firstFill) {
  std::vector<Block> blocks;
  unsigned char fill = firstFill;
  for (int copy = 0; copy < 2; ++copy) {
    for (std::size_t size : kSizes) {
      auto* memory = static_cast<unsigned char*>(frame_pool::allocate(size));
      std::memset(memory, fill, size);
      blocks.push_back({size, memory, fill++});
    }
  }
  return blocks;
}

void expectIntactAndAligned(const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    SCOPED_TRACE(block.size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.memory) % alignof(std::max_align_t), 0u);
    std::size_t intact = 0;
    while (intact < block.size && block.memory[intact] == block.fill) ++intact;
    EXPECT_EQ(intact, block.size) << "another block overlaps this one";
  }
}

TEST(FramePool, BlocksHoldWhatWasAskedForFreshAndRecycled) {
  const std::vector<Block> fresh = allocateAll(1);
  expectIntactAndAligned(fresh);
  for (const Block& block : fresh) frame_pool::release(block.memory, block.size);
  const std::vector<Block> recycled = allocateAll(101);
  expectIntactAndAligned(recycled);
  for (const Block& block : recycled) frame_pool::release(block.memory, block.size);
}

// Giving the waiting blocks back to the heap (as a scene load does) leaves blocks in use alone,
// and the pool serves again afterwards.
TEST(FramePool, BlocksInUseOutliveTheIdleOnesGoingBack) {
  const std::vector<Block> kept = allocateAll(1);
  const std::vector<Block> dropped = allocateAll(51);
  for (const Block& block : dropped) frame_pool::release(block.memory, block.size);
  frame_pool::releaseIdle();
  expectIntactAndAligned(kept);
  const std::vector<Block> again = allocateAll(101);
  expectIntactAndAligned(again);
  expectIntactAndAligned(kept);
  for (const Block& block : again) frame_pool::release(block.memory, block.size);
  for (const Block& block : kept) frame_pool::release(block.memory, block.size);
}

// Recycling must not blind the sanitizer that the tests run under: writing past what was
// asked for, or into a block after its release, is reported as if the heap had been used.
TEST(FramePoolDeathTest, OverrunsAndUsesAfterReleaseAreReported) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only AddressSanitizer builds can see these";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* block = static_cast<volatile unsigned char*>(frame_pool::allocate(100));
  EXPECT_DEATH(block[100] = 1, "use-after-poison");
  frame_pool::release(const_cast<unsigned char*>(block), 100);
  EXPECT_DEATH(block[16] = 1, "use-after-poison");
#endif
}

// Larger than the pool's largest class: goes to the heap and back.
class Recording : public Behaviour {
  KV_BEHAVIOUR(Recording)
 public:
  std::array<float, 3000> samples{};
};

class Counter : public Behaviour {
  KV_BEHAVIOUR(Counter)
 public:
  int value = 0;
};

TEST(FramePool, ObjectsAndComponentsCopyAndGoAgainWhenTheirMemoryIsReused) {
  World world;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    SceneObject* original = world.createObject("Holder");
    original->addComponent<Recording>()->samples.back() = static_cast<float>(round);
    original->addComponent<Counter>()->value = round;
    const Ref<SceneObject> copy = world.instantiate(*original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getComponent<Recording>()->samples.back(), static_cast<float>(round));
    EXPECT_EQ(copy->getComponent<Counter>()->value, round);
    world.destroy(original);
    world.destroy(copy.get());
    world.endFrame();
    EXPECT_FALSE(copy);
  }
}

}  // namespace
}  // namespace kv
