#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/HeadlessSession.h"
#include "app/Registration.h"
#include "bench/AllocationCounter.h"
#include "bench/StepMeter.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

constexpr double kScenarioSeconds = 600.0;
// The heap is compared at ten minutes against what it held after the first minute, once the
// pools and the scene have grown to their working sizes.
constexpr double kHeapBaselineSeconds = 60.0;
// Allocations are averaged over the second half, the steady play.
constexpr double kSteadyFromSeconds = 300.0;

std::size_t liveHeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

long long frameAt(double seconds) {
  return static_cast<long long>(seconds / Engine::kVirtualFrameSeconds);
}

// Ten simulated minutes of the autopilot playing from the launch scene on a fresh player folder
// with the null renderer, as `kavorel --headless --autopilot --seconds 600` plays them. The
// frame time counted is the engine's frame: logic, physics and the headless visibility pass.
void BM_RunScenario(benchmark::State& state) {
  bench::countBulletAllocations();
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  const long long frames = frameAt(kScenarioSeconds);
  const long long heapBaselineFrame = frameAt(kHeapBaselineSeconds);
  const long long steadyFrom = frameAt(kSteadyFromSeconds);
  std::vector<std::int64_t> frameNanoseconds(static_cast<std::size_t>(frames));

  for (auto _ : state) {
    test::ScratchDirectory data;
    test::ClosedLocalPort offline;
    HeadlessRunOptions options;
    options.assetsRoot = KAVOREL_SOURCE_ASSETS;
    options.dataDir = data.path();
    options.seed = static_cast<std::uint64_t>(state.range(0));
    options.autopilot = true;
    options.probeUrl = offline.url();
    HeadlessSession session(options);
    if (!session.loadStartScene()) {
      state.SkipWithError("the start scene did not load");
      return;
    }

    std::size_t heapAtBaseline = 0;
    std::uint64_t allocationsAtSteadyStart = 0;
    const auto sessionStart = std::chrono::steady_clock::now();
    for (long long frame = 0; frame < frames; ++frame) {
      if (frame == heapBaselineFrame) heapAtBaseline = liveHeapBytes();
      if (frame == steadyFrom) allocationsAtSteadyStart = bench::allocationCount();
      session.beforeFrame();
      const std::int64_t start = bench::nowNanoseconds();
      session.engine().step();
      frameNanoseconds[static_cast<std::size_t>(frame)] = bench::nowNanoseconds() - start;
      session.afterFrame();
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - sessionStart;
    const std::uint64_t steadyAllocations = bench::allocationCount() - allocationsAtSteadyStart;
    const std::size_t heapAtEnd = liveHeapBytes();

    const std::int64_t longestFrame =
        *std::max_element(frameNanoseconds.begin(), frameNanoseconds.end());
    const auto p99 =
        frameNanoseconds.begin() + static_cast<std::ptrdiff_t>(frameNanoseconds.size() * 99 / 100);
    std::nth_element(frameNanoseconds.begin(), p99, frameNanoseconds.end());

    const RunSummary summary = session.summary(wall.count());
    state.counters["sim_speed"] = kScenarioSeconds / wall.count();
    state.counters["p99_frame_ns"] = static_cast<double>(*p99);
    state.counters["max_frame_ns"] = static_cast<double>(longestFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(frames - steadyFrom);
    state.counters["live_heap_growth"] =
        (static_cast<double>(heapAtEnd) - static_cast<double>(heapAtBaseline)) /
        static_cast<double>(heapAtBaseline);
    // What was played, beside what it cost.
    for (const auto& [key, value] : summary.lines()) {
      if (key == "deaths" || key == "score" || key == "kills" || key == "pooled_objects") {
        state.counters[key] = std::atof(value.c_str());
      }
    }
  }
}
BENCHMARK(BM_RunScenario)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kv::app
