#pragma once

#include <optional>

#include "app/RunOptions.h"

namespace kv::app {

struct WindowedRunOptions : RunOptions {
  std::optional<double> seconds;  // stop after this long (unscaled); none: until closed
};

// Plays in a 1280 x 720 resizable window on the platform clock until the window is closed:
// vsync, at most Time::targetFrameRate() frames a second, F11 toggles full screen, F3 the frame
// statistics overlay, the display sleeps only when Screen allows it. With `stats`, what the
// frames cost is printed when it ends. Returns the process exit status.
int runWindowed(const WindowedRunOptions& options);

}  // namespace kv::app
