#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace game::test {

// A fresh start of the game for each test: a scratch player data folder, the game's
// behaviours registered, process state as a new process has it, and a probe address that
// refuses at once, so that nothing waits on the network.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy in the environment must not stand between the probe and the local ports.
    ::setenv("no_proxy", "127.0.0.1", 1);
    registerGameComponents();
    GameState::resetAll();
  }

  void TearDown() override {
    engine.reset();
    GameState::resetAll();
  }

  // Assets of the test's own: files by path under a scratch folder.
  void writeAsset(const std::string& path, const std::string& text) {
    kv::test::writeFile(assets.path() / path, text);
  }

  kv::Engine& startEngine(const std::filesystem::path& assetsRoot, std::string probeUrl = {}) {
    engine.reset();
    kv::EngineOptions options;
    options.assetsRoot = assetsRoot;
    options.dataDir = data.path();
    options.configOverrides["probeUrl"] = probeUrl.empty() ? closedPort.url() : probeUrl;
    engine = std::make_unique<kv::Engine>(options);
    engine->world().addSceneLoadedListener([this](kv::Scene& scene, kv::SceneLoadMode) {
      loadedScenes.push_back(scene.name().str());
    });
    return *engine;
  }

  kv::World& world() { return engine->world(); }

  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine->step();
  }

  // Names of the loaded scenes in load order, the surviving one first.
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> names;
    for (const auto& scene : engine->world().scenes()) names.push_back(scene->name().str());
    return names;
  }

  kv::test::ScratchDirectory assets;
  kv::test::ScratchDirectory data;
  kv::test::ClosedLocalPort closedPort;
  std::unique_ptr<kv::Engine> engine;
  std::vector<std::string> loadedScenes;
};

}  // namespace game::test
