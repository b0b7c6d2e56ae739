#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/RunSummary.h"
#include "app/StartScene.h"
#include "app/autopilot/Autopilot.h"
#include "engine/Engine.h"

namespace kv::app {

int runHeadless(const HeadlessRunOptions& options) {
  Engine engine(
      engineOptionsFor(options, ClockSource::Virtual,
                       options.screenshot.empty() ? VideoOutput::None : VideoOutput::Offscreen));
  World& world = engine.world();

  if (!loadStartScene(world, options.scene)) return 1;

  // A screenshot is of the frame drawn at its time (at least the first frame).
  const double seconds = options.screenshot.empty() ? options.seconds : options.screenshotAt;
  auto frames = static_cast<long long>(std::llround(seconds / Engine::kVirtualFrameSeconds));
  if (!options.screenshot.empty()) frames = std::max(frames, 1LL);
  Autopilot pilot(engine);
  const auto wallStart = std::chrono::steady_clock::now();
  for (long long frame = 0; frame < frames; ++frame) {
    if (options.autopilot) pilot.beforeFrame();
    engine.step();
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

  RunSummary summary;
  summary.add("seconds", static_cast<double>(frames) * Engine::kVirtualFrameSeconds);
  summary.add("frames", frames);
  summary.add("wall_seconds", wall.count(), 3);
  summary.add("scene", world.activeScene() ? world.activeScene()->name().str() : "none");
  summary.add("objects", static_cast<long long>(world.objectCount()));
  RunSummary::runReporters(summary);
  if (options.autopilot) pilot.report(summary);
  int status = 0;
  if (!options.screenshot.empty()) {
    if (engine.render().screenshot(options.screenshot)) {
      summary.add("screenshot", options.screenshot);
    } else {
      std::fprintf(stderr, "kavorel: the screenshot could not be written to %s\n",
                   options.screenshot.c_str());
      status = 1;
    }
  }
  std::printf("%s", summary.text().c_str());
  return status;
}

}  // namespace kv::app
