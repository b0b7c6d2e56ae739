#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/FrameStatistics.h"
#include "app/HeadlessSession.h"
#include "app/StartScene.h"
#include "app/StopOnSignal.h"

namespace kv::app {

int runHeadless(const HeadlessRunOptions& options) {
  // Before the engine starts, so that a signal during the start-up stops the session too (and
  // the platform layer leaves these signals to it).
  const StopOnSignal stop;
  HeadlessSession session(options);
  if (!session.loadStartScene()) return 1;

  // A screenshot is of the frame drawn at its time (at least the first frame).
  const double seconds = options.screenshot.empty() ? options.seconds : options.screenshotAt;
  auto frames = static_cast<long long>(std::llround(seconds / Engine::kVirtualFrameSeconds));
  if (!options.screenshot.empty()) frames = std::max(frames, 1LL);
  FrameStatistics statistics;
  const auto wallStart = std::chrono::steady_clock::now();
  for (long long frame = 0; frame < frames && !stop.signal(); ++frame) {
    // What a frame shows is the world as it starts: scene loads happen at its end.
    const bool interactive = pastLaunchScene(session.engine().world());
    session.frame();
    if (options.stats) {
      statistics.framePresented(std::chrono::steady_clock::now(), session.engine().render().stats(),
                                interactive);
    }
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

  RunSummary summary = session.summary(wall.count());
  if (options.stats) statistics.report(summary);
  // A replay stopped by a signal still holds every second played until then.
  const bool recorded = session.finishRecording();
  if (stop.signal()) {
    // What happened so far; the session closes as a normal quit does when it goes.
    summary.add("stopped_by", stop.signalName());
    std::printf("%s", summary.text().c_str());
    return stop.exitStatus();
  }
  int status = recorded ? 0 : 1;
  if (!options.screenshot.empty()) {
    if (session.engine().render().screenshot(options.screenshot)) {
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
