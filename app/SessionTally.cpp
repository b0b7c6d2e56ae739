/*
 * Turns values read after each frame into session totals. observe() feeds the score, kills and
 * coins to their Growth counters, then finds boosts and boss fights by comparing this frame with
 * the last one observed. report() writes the totals out as summary lines.
 */
#include "app/SessionTally.h"

#include "app/RunSummary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/enemies/BossSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/guide/DemoMode.h"
#include "game/run/PlayerController.h"
#include "game/run/SpeedBoost.h"

namespace kv::app {

// Successive readings of 5, 8 and 2 add 5, 3 and 2, a total of 10.
void SessionTally::Growth::observe(double value) {
  // Lower than last time: the statistic started again from zero and has grown to `value`.
  total_ += value >= last_ ? value - last_ : value;
  last_ = value;
}

void SessionTally::observe(const World& world) {
  // What the demonstration behind the home screen shoots is not the player's.
  if (game::DemoMode::DemoModeOn) return;
  using game::PlayerController;
  score_.observe(static_cast<double>(PlayerController::totalScore));
  kills_.observe(PlayerController::totalKills);
  coins_.observe(PlayerController::coinsCollected);
  // Comes before watchBoss(), which reads the ship_ that this call looks up.
  watchBoost(world);
  watchBoss(world);
}

void SessionTally::watchBoss(const World& world) {
  if (!bossSpawner_) {
    SceneObject* point = world.find(game::names::BossSpawnPoint);
    bossSpawner_ = point ? point->getComponent<game::BossSpawner>() : nullptr;
  }
  const game::BossSpawner* spawner = bossSpawner_.get();
  game::Enemy* boss = spawner ? spawner->boss() : nullptr;
  // shipAlive_ still holds the previous frame's answer here, as it is updated last. A boss that
  // goes in the same frame as the ship starts dying therefore counts as killed.
  if (fighting_ && !boss && shipAlive_) ++bossesKilled_;
  fighting_ = boss != nullptr;
  if (boss) bossSeconds_ += static_cast<double>(Time::deltaTime());
  const SceneObject* ship = ship_.get();
  const auto* controller = ship ? ship->getComponent<game::PlayerController>() : nullptr;
  shipAlive_ = controller && !controller->isDead && !controller->isDying;
}

void SessionTally::watchBoost(const World& world) {
  if (!ship_) ship_ = world.findWithTag(game::tags::Player);
  const SceneObject* ship = ship_.get();
  const bool boosting = ship && ship->getComponent<game::SpeedBoost>() != nullptr;
  // Counts only the change from off to on: off, on, on, off, on makes two boosts.
  if (boosting && !boosting_) ++boosts_;
  boosting_ = boosting;
}

void SessionTally::report(RunSummary& summary) const {
  summary.note("score, kills, coins and boosts: totals over every run of the session");
  summary.add("score", static_cast<long long>(score_.total()));
  summary.add("kills", static_cast<long long>(kills_.total()));
  summary.add("coins", static_cast<long long>(coins_.total()));
  summary.add("boosts", boosts_);
  summary.add("bosses_killed", bossesKilled_);
  summary.add("boss_seconds", bossSeconds_, 1);
}

}  // namespace kv::app
