#pragma once

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::test {

// An engine whose assets folder is a fresh scratch folder, for tests that write the templates
// and sounds they need; the player data lives in the same scratch folder. The built-in
// component types are registered, as the app does.
class ScratchEngine {
 public:
  explicit ScratchEngine(EngineOptions options = {}) : engine_(withRoot(options, folder_)) {
    registerEngineComponents();
  }

  Engine& engine() { return engine_; }
  World& world() { return engine_.world(); }
  const std::filesystem::path& root() const { return folder_.path(); }

  // Writes a file under the data folder, making its folders.
  void write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = folder_ / relative;
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, bytes);
  }

  // A template written from JSON text, then copied into the active scene. Null when it does not
  // load.
  SceneObject* instantiate(const std::string& resourcePath, const std::string& json) {
    write(resourcePath + ".json", json);
    SceneObject* original = engine_.resources().loadTemplate(resourcePath);
    return original ? world().instantiate(*original) : nullptr;
  }

  void steps(int frames) {
    for (int i = 0; i < frames; ++i) engine_.step();
  }

 private:
  static EngineOptions withRoot(EngineOptions options, const ScratchDirectory& folder) {
    options.assetsRoot = folder.path();
    // Never the player's own data folder.
    options.dataDir = folder / "player-data";
    return options;
  }

  ScratchDirectory folder_;  // made before the engine, removed after it
  Engine engine_;
};

}  // namespace kv::test
