#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::app {

struct CommandLine {
  bool headless = false;
  bool autopilot = false;
  bool guide = false;
  bool validateAssets = false;
  bool help = false;
  bool version = false;
  bool stats = false;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string assetsDir;
  std::string scene;
  std::string screenshot;
  double screenshotAt = 0.0;
  std::string probeUrl;
  std::string servicesUrl;
  // Size of the window, or of the offscreen picture of a screenshot; 0: the default.
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullscreen = false;   // the window covers the display
  bool logDebug = false;     // every log line on the terminal too, not only errors
  std::string drive;         // a driver script to run against the game
  std::string audioCapture;  // a headless run's sound mix goes to this WAV file
  std::string record;        // where the session is written as a replay
  int sector = 1;
};

// Parses the arguments; on a mistake returns nothing and sets `error` to what was wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
std::string usage();

}  // namespace kv::app
