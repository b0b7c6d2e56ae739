#pragma once

namespace game {

// The game's process-wide state (run statistics, mode flags, configured board names, the
// inventory's handle, ...) lives in static fields of the behaviours that own it, as the game
// expects. This is the one list of them: resetAll() puts every one back to how a freshly
// started process has it, so that a headless session or a test starts as a new launch would.
// A behaviour that adds a static adds its reset here.
class GameState {
 public:
  static void resetAll();
};

}  // namespace game
