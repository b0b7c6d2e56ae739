#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Runs `step` once per benchmark iteration after a warm-up and reports what one step costs as
// ns_per_<unit> and allocs_per_<unit> (operator new and Bullet's own allocator both counted):
// measureSteps for physics steps, measureFrames for whole frames.
namespace kv::bench {

// Sends Bullet's allocations through the counter; call before building the world.
void countBulletAllocations();

std::int64_t nowNanoseconds();
std::uint64_t allocationsSoFar();
void reportSteps(benchmark::State& state, const char* unit, std::int64_t nanoseconds,
                 std::uint64_t allocations, std::int64_t steps);

template <class Step>
void measure(benchmark::State& state, const char* unit, int warmUpSteps, Step&& step) {
  for (int i = 0; i < warmUpSteps; ++i) step();
  std::int64_t nanoseconds = 0;
  std::uint64_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const std::uint64_t allocationsBefore = allocationsSoFar();
    const std::int64_t start = nowNanoseconds();
    step();
    nanoseconds += nowNanoseconds() - start;
    allocations += allocationsSoFar() - allocationsBefore;
    ++steps;
  }
  reportSteps(state, unit, nanoseconds, allocations, steps);
}

template <class Step>
void measureSteps(benchmark::State& state, int warmUpSteps, Step&& step) {
  measure(state, "step", warmUpSteps, step);
}

template <class Frame>
void measureFrames(benchmark::State& state, int warmUpFrames, Frame&& frame) {
  measure(state, "frame", warmUpFrames, frame);
}

}  // namespace kv::bench
