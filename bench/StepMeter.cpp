/*
 * Counts Bullet's heap allocations with the benchmark's own, reads the steady clock, and turns a
 * run's totals into per-step counters.
 */
#include "bench/StepMeter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/AllocationCounter.h"

namespace kv::bench {
namespace {

void* countingBulletAlloc(std::size_t size) {
  countAllocation();
  return std::malloc(size);
}

}  // namespace

void countBulletAllocations() {
  // Blocks taken with malloc must go back through free, so both are set together; frees are not
  // counted.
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

void reportSteps(benchmark::State& state, const char* unit, std::int64_t nanoseconds,
                 std::uint64_t allocations, std::int64_t steps) {
  const std::string per = std::string("_per_") + unit;
  // Both averages divide as doubles: 3 allocations over 2 steps report 1.5. `steps` must not be
  // zero.
  state.counters["ns" + per] = static_cast<double>(nanoseconds) / static_cast<double>(steps);
  state.counters["allocs" + per] = static_cast<double>(allocations) / static_cast<double>(steps);
}

}  // namespace kv::bench
