#pragma once

#include "engine/core/Ref.h"

namespace game {
class LevelRuntime;
}

namespace kv {
class World;
}

namespace kv::app {

// A developer's shortcut (--sector N): each run starts as if sector N - 1 had just ended, so
// what comes before sector N (a boss at 2, 4, 7, 10, 13, 16, ...) comes at once, and the run
// goes on from there with sector N's level. The home screen's demonstration is left alone.
class SectorJump {
 public:
  explicit SectorJump(int sector) : sector_(sector) {}

  // Looks for a run that has just begun, after a frame.
  void afterFrame(World& world);

 private:
  int sector_;
  Ref<game::LevelRuntime> jumped_;
};

}  // namespace kv::app
