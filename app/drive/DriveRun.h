#pragma once

#include <filesystem>
#include <ostream>

#include "app/RunOptions.h"

namespace kv::app {

struct DriveRunOptions : RunOptions {
  std::filesystem::path script;
  // On the virtual clock; otherwise in a window, on the platform clock unless the script names
  // frames (a replay), which plays frame for frame on the virtual clock there too.
  bool headless = false;
};

// Reads the driver script and, when it has no mistakes, runs it against the game: the
// transcript goes to `transcript`, mistakes in the script (each with its line) to `errors`.
// Returns the process exit status: 0 when every step held, 1 when one failed or the game could
// not start, 2 when the script could not be read or has mistakes (then nothing runs).
int runDriven(const DriveRunOptions& options, std::ostream& transcript, std::ostream& errors);

}  // namespace kv::app
