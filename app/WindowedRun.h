#pragma once

#include <functional>
#include <optional>

#include "app/RunOptions.h"

namespace kv::app {

class Autopilot;
class ReplayRecorder;

struct WindowedRunOptions : RunOptions {
  std::optional<double> seconds;  // stop after this long (unscaled); none: until closed
  // Virtual: every frame counts 1/90 s, however long it took, and frames come at that pace (a
  // session played again frame for frame). A recorded session always runs so.
  ClockSource clock = ClockSource::Platform;
  bool fullscreen = false;  // start full screen
};

// Runs before each frame with the game, its scripted player and the replay being recorded (null
// when none is); false ends the run.
using BeforeFrame = std::function<bool(Engine& engine, Autopilot& pilot, ReplayRecorder* recorder)>;

// Plays in a 1280 x 720 resizable window on the platform clock until the window is closed (or
// `beforeFrame` ends the run): vsync, at most Time::targetFrameRate() frames a second, F11
// toggles full screen, F3 the frame statistics overlay, the display sleeps only when Screen
// allows it. With `stats`, what the frames cost is printed when it ends. Returns the process
// exit status.
int runWindowed(const WindowedRunOptions& options, const BeforeFrame& beforeFrame = {});

}  // namespace kv::app
