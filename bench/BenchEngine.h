#pragma once

#include "engine/Engine.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::bench {

// An engine as headless runs have it (virtual clock, no video), on throwaway data and asset
// folders so that a benchmark never touches the player's own data.
class BenchEngine {
 public:
  BenchEngine();

  Engine& engine() { return engine_; }
  World& world() { return engine_.world(); }
  TweenSystem& tweens() { return engine_.tweens(); }

 private:
  static EngineOptions options(const test::ScratchDirectory& assets,
                               const test::ScratchDirectory& data);

  test::ScratchDirectory assets_;
  test::ScratchDirectory data_;
  Engine engine_;
};

}  // namespace kv::bench
