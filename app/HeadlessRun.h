#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kv::app {

inline constexpr double kDefaultHeadlessSeconds = 30.0;

struct HeadlessRunOptions {
  std::filesystem::path assetsRoot;
  std::uint64_t seed = 1;
  std::string scene;  // empty: the launch scene (build index 0)
  double seconds = kDefaultHeadlessSeconds;
  std::filesystem::path dataDir;  // empty: the player's default data folder
  std::string probeUrl;           // empty: the configured connectivity probe address
};

// Runs the game on the virtual clock without drawing and prints a summary of what happened
// as "key: value" lines. Returns the process exit status.
int runHeadless(const HeadlessRunOptions& options);

}  // namespace kv::app
