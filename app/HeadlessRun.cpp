#include "app/HeadlessRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/RunSummary.h"
#include "engine/Engine.h"
#include "game/store/StoreInit.h"

namespace kv::app {

int runHeadless(const HeadlessRunOptions& options) {
  EngineOptions engineOptions;
  engineOptions.assetsRoot = options.assetsRoot;
  engineOptions.clock = ClockSource::Virtual;
  engineOptions.seed = options.seed;
  engineOptions.dataDir = options.dataDir;
  if (!options.probeUrl.empty()) {
    engineOptions.configOverrides[game::StoreInit::kProbeUrlConfigKey] = options.probeUrl;
  }
  Engine engine(engineOptions);
  World& world = engine.world();

  Name scene(options.scene);
  if (scene.empty()) {
    if (world.buildScenes().empty()) {
      std::fprintf(stderr, "kavorel: the configuration lists no scenes to start with\n");
      return 1;
    }
    scene = world.buildScenes().front();
  }
  if (!world.loadSceneNow(scene)) {
    std::fprintf(stderr, "kavorel: scene \"%s\" could not be loaded\n", scene.str().c_str());
    return 1;
  }

  const auto frames =
      static_cast<long long>(std::llround(options.seconds / Engine::kVirtualFrameSeconds));
  const auto wallStart = std::chrono::steady_clock::now();
  for (long long frame = 0; frame < frames; ++frame) engine.step();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

  RunSummary summary;
  summary.add("seconds", static_cast<double>(frames) * Engine::kVirtualFrameSeconds);
  summary.add("frames", frames);
  summary.add("wall_seconds", wall.count(), 3);
  summary.add("scene", world.activeScene() ? world.activeScene()->name().str() : "none");
  summary.add("objects", static_cast<long long>(world.objectCount()));
  RunSummary::runReporters(summary);
  std::printf("%s", summary.text().c_str());
  return 0;
}

}  // namespace kv::app
