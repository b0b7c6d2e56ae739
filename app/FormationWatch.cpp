/*
 * Finds enemy formations that are stuck in their entry and counts them for the run summary. Once a
 * second of game time, observe lets look drop the entries that are over, then visit the world's
 * objects and time each unfinished formation from when it was first seen. The count is kept in the
 * watch until report writes it out.
 */
#include "app/FormationWatch.h"

#include <algorithm>

#include "app/RunSummary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFormation.h"

namespace kv::app {
namespace {

// A formation without enemies counts as finished once its counter is at 0, so it is not watched.
bool entryFinished(const game::EnemyFormation& formation) {
  return formation.enterCompleteCount >= static_cast<int>(formation.enemies.size());
}

// A member still flying with the formation: alive, and not taken over by another one.
bool hasMembersInPlay(const game::EnemyFormation& formation) {
  // Members that are gone cannot complete the entry, so a formation shot down halfway would look
  // frozen without this test.
  const Transform& own = formation.transform();
  return std::any_of(
      formation.enemies.begin(), formation.enemies.end(), [&own](const Ref<SceneObject>& member) {
        return member && member->activeInHierarchy() && member->transform().parent() == &own;
      });
}

}  // namespace

void FormationWatch::observe(const World& world, double gameTime) {
  // lastLook_ starts below zero, which makes the first call look at once.
  if (lastLook_ >= 0.0 && gameTime < lastLook_ + 1.0) return;
  lastLook_ = gameTime;
  look(world, gameTime);
}

void FormationWatch::look(const World& world, double gameTime) {
  // Formations that are gone, or have landed, are no longer watched.
  std::erase_if(entering_, [](const Entering& entry) {
    const game::EnemyFormation* formation = entry.formation.get();
    return !formation || entryFinished(*formation);
  });
  world.forEachObject([&](SceneObject& object) {
    auto* formation = object.getComponent<game::EnemyFormation>();
    if (!formation || !object.activeInHierarchy() || entryFinished(*formation)) return;
    Entering& entry = entryOf(*formation, gameTime);
    // Seen first at 5 s, a formation is not counted at 15 s (exactly 10 s) but is at 16 s.
    if (!entry.counted && gameTime - entry.since > kLongestEntrySeconds &&
        hasMembersInPlay(*formation)) {
      entry.counted = true;
      ++frozen_;
    }
  });
}

// The reference points into entering_, and the next call may move the entries: use it before
// calling again.
FormationWatch::Entering& FormationWatch::entryOf(game::EnemyFormation& formation,
                                                  double gameTime) {
  const auto found = std::find_if(
      entering_.begin(), entering_.end(),
      [&formation](const Entering& entry) { return entry.formation.get() == &formation; });
  if (found != entering_.end()) return *found;
  return entering_.emplace_back(Entering{Ref<game::EnemyFormation>(&formation), gameTime, false});
}

void FormationWatch::report(RunSummary& summary) const {
  summary.note("frozen formations: still waiting for their entry after " +
               std::to_string(static_cast<int>(kLongestEntrySeconds)) + " s of game time");
  summary.add("frozen_formations", frozen_);
}

}  // namespace kv::app
