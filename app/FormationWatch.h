#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace kv {
class World;
}

namespace game {
class EnemyFormation;
}

namespace kv::app {

class RunSummary;

// Counts frozen formations over a session: formations that still have members in play but have
// waited for their entry to finish for longer than any entry takes. Such a formation never
// hands its members to the stage, so they neither bounce nor scroll away. Each is counted once.
class FormationWatch {
 public:
  // Longer than the slowest entry takes at the lowest flight speed.
  static constexpr double kLongestEntrySeconds = 10.0;

  // Looks at every formation once a second of game time (`gameTime`, scaled).
  void observe(const World& world, double gameTime);
  void report(RunSummary& summary) const;

 private:
  struct Entering {
    Ref<game::EnemyFormation> formation;
    double since = 0.0;
    bool counted = false;
  };

  void look(const World& world, double gameTime);
  Entering& entryOf(game::EnemyFormation& formation, double gameTime);

  double lastLook_ = -1.0;
  std::vector<Entering> entering_;
  long long frozen_ = 0;
};

}  // namespace kv::app
