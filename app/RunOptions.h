#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Engine.h"

namespace kv::app {

// What every way of running the game is told, headless or in a window.
struct RunOptions {
  std::filesystem::path assetsRoot;
  std::uint64_t seed = 1;
  std::string scene;              // empty: the launch scene (build index 0)
  std::filesystem::path dataDir;  // empty: the player's default data folder
  std::string probeUrl;           // empty: the configured connectivity probe address
  std::string servicesUrl;        // empty: the configured leaderboard service, if any
  bool autopilot = false;         // a scripted player flies the runs
  bool guide = false;             // the game starts with the how-to-play guide
  bool stats = false;             // print what frames cost at the end
  int width = 0;                  // of the window or the screenshot; 0: the engine's default
  int height = 0;
  std::filesystem::path record;  // where the session is written as a replay; empty: nowhere
  int startSector = 1;           // a developer's shortcut: runs start at this sector
};

// The engine's options for a run on `clock` drawing to `video`.
EngineOptions engineOptionsFor(const RunOptions& run, ClockSource clock, VideoOutput video);

}  // namespace kv::app
