#pragma once

#include <string>

#include "app/RunOptions.h"

namespace kv::app {

inline constexpr double kDefaultHeadlessSeconds = 30.0;

struct HeadlessRunOptions : RunOptions {
  double seconds = kDefaultHeadlessSeconds;
  // When set, the run draws offscreen, stops at screenshotAt seconds and writes this PNG of
  // the frame drawn then.
  std::string screenshot;
  double screenshotAt = 0.0;
  // Draws offscreen even without that screenshot (a driver script takes its own).
  bool drawOffscreen = false;
  // When set, the sound mix is written to this WAV file as the run plays.
  std::filesystem::path audioCapture;
};

// Runs the game on the virtual clock, drawing nothing unless a screenshot is asked for, and
// prints a summary of what happened as "key: value" lines. Returns the process exit status.
// SIGINT or SIGTERM stops it after the frame in progress: the summary so far is printed (with
// "stopped_by"), the session closes as a normal quit does, and the status is 130 or 143.
int runHeadless(const HeadlessRunOptions& options);

}  // namespace kv::app
