#pragma once

namespace game {

// The attract-mode demonstration flown behind the home screen. While it runs the game plays
// itself, so kills earn nothing.
class DemoMode {
 public:
  static inline bool DemoModeOn = false;
};

}  // namespace game
