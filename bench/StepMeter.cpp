#include "bench/StepMeter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <chrono>
#include <cstdlib>

#include "bench/AllocationCounter.h"

namespace kv::bench {
namespace {

void* countingBulletAlloc(std::size_t size) {
  countAllocation();
  return std::malloc(size);
}

}  // namespace

void countBulletAllocations() {
  btAlignedAllocSetCustom(countingBulletAlloc, std::free);
}

std::int64_t nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint64_t allocationsSoFar() {
  return allocationCount();
}

void reportSteps(benchmark::State& state, std::int64_t nanoseconds, std::uint64_t allocations,
                 std::int64_t steps) {
  state.counters["ns_per_step"] = static_cast<double>(nanoseconds) / static_cast<double>(steps);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}

}  // namespace kv::bench
