#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "tests/game/store/GameFixture.h"

namespace game::test {

// The game's own assets folder, loaded the way the run and the store load it, with the problems
// each template brings along kept apart from those of the others.
class ContentFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
  }

  kv::Resources& resources() { return engine->resources(); }

  // The template at `path`, failing the test (not stopping it) for every problem its loading
  // reported. Null when it could not be loaded at all.
  kv::SceneObject* load(const std::string& path) {
    resources().errors().clear();
    kv::SceneObject* loaded = resources().loadTemplate(path);
    for (const std::string& problem : resources().errors().lines()) ADD_FAILURE() << problem;
    resources().errors().clear();
    return loaded;
  }
};

}  // namespace game::test
