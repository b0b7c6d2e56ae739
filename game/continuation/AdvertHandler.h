#pragma once

namespace game {

// Grants the continuation of a run at once: no advert is ever shown. The one-continue-per-run
// limit belongs to the ship and the retry screen.
class AdvertHandler {
 public:
  static inline bool LastWatchedRewardAd = false;

  // The ship reports every death.
  static void AddDeath();
  // The retry screen's continue button: resumes the ship's run.
  static void WatchRewardAdResume();
};

}  // namespace game
