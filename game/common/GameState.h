#pragma once

#include <functional>

namespace game {

// The game's process-wide state (run statistics, mode flags, the rival table, ...) lives in
// static fields of the behaviours that own it, as the game expects. Each owner registers how
// to return its statics to their fresh-start values, so that tests can run scenario after
// scenario in one process as if each were a new launch.
class GameState {
 public:
  using Reset = void (*)();

  // Registers a reset function (once per owner; repeated registrations are ignored).
  static void registerReset(Reset reset);
  // Puts every registered static back to how a freshly started process has it.
  static void resetAll();
};

}  // namespace game
