#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/Engine.h"

namespace kv::test {

// A data folder of its own for one test: files written into it, removed with it.
class TempAssetFolder {
 public:
  TempAssetFolder() {
    std::random_device entropy;
    root_ = std::filesystem::temp_directory_path() /
            ("kavorel-test-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(root_);
  }
  ~TempAssetFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempAssetFolder(const TempAssetFolder&) = delete;
  TempAssetFolder& operator=(const TempAssetFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Engine options that load assets from this folder and keep the player's data inside it,
  // never in the real data folder.
  EngineOptions engineOptions() const {
    EngineOptions options;
    options.assetsRoot = root_;
    options.dataDir = root_ / "player-data";
    return options;
  }

  // Writes `text` to `relativePath` (e.g. "scenes/Level.json"), creating folders on the way.
  void write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace kv::test
