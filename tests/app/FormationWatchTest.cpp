#include <gtest/gtest.h>

#include <string>

#include "app/FormationWatch.h"
#include "app/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/GridFormation.h"
#include "tests/game/enemies/FormationFixture.h"

namespace game::test {
namespace {

class FormationWatchTest : public FormationFixture {
 protected:
  // Watches `duration` seconds of play and returns the frozen formations it counted.
  std::string frozenAfter(float duration) {
    for (int frame = 0; frame < static_cast<int>(duration * 90.0f); ++frame) {
      frames(1);
      watch.observe(world(), kv::Time::time());
    }
    kv::app::RunSummary summary;
    watch.report(summary);
    for (const auto& [key, value] : summary.lines()) {
      if (key == "frozen_formations") return value;
    }
    return "(not reported)";
  }

  kv::app::FormationWatch watch;
};

TEST_F(FormationWatchTest, CountsAFormationWhoseEntryNeverEndsOnceAndOnlyThatOne) {
  spawnPoint("Air Enemy Spawn Point", 1);
  const char* grid = R"({ "type": "GridFormation", "enemyRows": 1, "enemyColumns": 2,
      "effectMode": "None", "entryStyle": "Individual" })";
  makeFormation<GridFormation>(grid);  // lands after a second
  auto& stuck = makeFormation<GridFormation>(grid);
  // One member's arrival is never reported: the formation waits for it for ever.
  kv::TweenSystem::current().cancel(*stuck.enemies[1]);
  EXPECT_EQ(frozenAfter(5.0f), "0") << "entries take a while";
  EXPECT_EQ(frozenAfter(20.0f), "1");
}

}  // namespace
}  // namespace game::test
