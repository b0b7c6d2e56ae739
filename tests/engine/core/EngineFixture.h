#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/engine/core/Journal.h"

namespace kv::test {

// A whole runtime over an empty data folder of its own, with the journal cleared.
struct EngineFixture : ::testing::Test {
  // Frames of exactly one fixed step each, so a frame journals fixed, update, late.
  static constexpr double kStepFrame = 0.02;

  EngineFixture() { journal().clear(); }

  World& world() { return engine.world(); }
  TweenSystem& tweens() { return engine.tweens(); }
  void frame(double seconds = kStepFrame) { engine.runFrame(seconds); }
  void frames(int count, double seconds = kStepFrame) {
    for (int i = 0; i < count; ++i) engine.runFrame(seconds);
  }
  // The journal since the last call.
  Lines take() {
    Lines lines;
    lines.swap(journal());
    return lines;
  }

  TempAssetFolder folder;
  Engine engine{folder.engineOptions()};
};

}  // namespace kv::test
