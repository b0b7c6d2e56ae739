#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/HeadlessSession.h"
#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/render/GlBackend.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// The run's backdrop layers that a cheaper look could do without: the planet and the horizon.
constexpr const char* kDroppableLayers[] = {"Planet", "Horizon"};

// Whole drawn frames of a run (the autopilot flying, the software rasteriser drawing), with the
// run's backdrop as shipped or without its droppable layers. Arguments: 0 landscape 1280x720,
// 1 portrait 720x1280 (where the horizon shows); the sector the run starts at (2: a boss over
// open space, 1: the ground); 1 keeps the layers.
// wall_ms_per_frame is the frame as the player waits for it, the rasteriser's threads included.
void BM_BackdropFrame(benchmark::State& state) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort offline;
  HeadlessRunOptions options;
  options.assetsRoot = KAVOREL_SOURCE_ASSETS;
  options.dataDir = data.path();
  options.autopilot = true;
  options.probeUrl = offline.url();
  options.drawOffscreen = true;
  options.width = state.range(0) == 0 ? 1280 : 720;
  options.height = state.range(0) == 0 ? 720 : 1280;
  options.startSector = static_cast<int>(state.range(1));
  HeadlessSession session(options);
  if (!session.loadStartScene()) {
    state.SkipWithError("the start scene did not load");
    return;
  }
  if (!dynamic_cast<render::GlBackend*>(&session.engine().render().backend())) {
    state.SkipWithError("no offscreen OpenGL context (SDL offscreen driver)");
    return;
  }
  // Into the run, past the stage's first slide.
  for (int warm = 0; warm < 6 * 90; ++warm) session.frame();
  if (state.range(2) == 0) {
    for (const char* name : kDroppableLayers) {
      if (SceneObject* layer = session.engine().world().find(name)) layer->setActive(false);
    }
  }
  std::chrono::nanoseconds wall{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    session.frame();
    wall += std::chrono::steady_clock::now() - start;
  }
  state.counters["wall_ms_per_frame"] =
      static_cast<double>(wall.count()) / 1e6 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = session.engine().render().stats().drawCalls;
}
BENCHMARK(BM_BackdropFrame)
    ->ArgsProduct({{0, 1}, {1, 2}, {0, 1}})
    ->Iterations(270)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv::app
