#pragma once

namespace game {

// The first-run guide shown over a run. While it shows, the run is a lesson: no rival is
// announced.
class GuideScreen {
 public:
  static inline bool GuideMode = false;
};

}  // namespace game
