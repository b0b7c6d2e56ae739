#pragma once

#include "engine/core/Ref.h"

namespace kv {
class SceneObject;
class World;
}  // namespace kv

namespace game {
class BossSpawner;
}  // namespace game

namespace kv::app {

class RunSummary;

// What the player did over a whole session of runs. The run statistics restart with every run,
// and the run's coin count is zeroed when the retry screen banks it, so each statistic is read
// after every frame and only its growth is added up. Boosts are counted as they start.
class SessionTally {
 public:
  // Reads the run statistics and the ship once, after a frame.
  void observe(const World& world);
  // Adds score, kills, coins and boosts, each over every run of the session.
  void report(RunSummary& summary) const;

 private:
  // A statistic that grows during a run and starts again from zero with the next one.
  class Growth {
   public:
    void observe(double value);
    double total() const { return total_; }

   private:
    double last_ = 0.0;
    double total_ = 0.0;
  };

  void watchBoost(const World& world);
  // Boss fights: their time, and the bosses that died while the ship lived (a boss also goes
  // when the scene is left after the ship's death, which is no kill).
  void watchBoss(const World& world);

  Growth score_;
  Growth kills_;
  Growth coins_;
  Ref<SceneObject> ship_;
  bool boosting_ = false;
  long long boosts_ = 0;
  Ref<game::BossSpawner> bossSpawner_;
  bool fighting_ = false;
  bool shipAlive_ = false;
  long long bossesKilled_ = 0;
  double bossSeconds_ = 0.0;
};

}  // namespace kv::app
