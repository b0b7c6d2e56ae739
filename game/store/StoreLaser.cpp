/*
 * Strips a laser shot of its run-only components when no ship is in the run, and otherwise
 * switches off its collisions with that ship.
 */
#include "game/store/StoreLaser.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/ShotBehavior.h"
#include "game/run/WeaponLaser.h"
#include "game/store/ShotExhibit.h"

namespace game {

void StoreLaser::awake() {
  if (shot_exhibit::shipInRun(world())) return;
  shot_exhibit::removeFromTree<DestroyAfterTime, WeaponLaser, kv::AudioSource, ShotBehavior>(
      object());
}

void StoreLaser::start() {
  if (kv::SceneObject* ship = shot_exhibit::shipInRun(world())) {
    shot_exhibit::ignoreCollisions(object(), *ship);
    // Returning here keeps the widening to the store; in a run the line keeps its own width.
    return;
  }
  std::vector<kv::LineRenderer*> lines;
  object().getComponentsInChildren(lines, true);
  for (kv::LineRenderer* line : lines) line->width = kExhibitLineWidth;
}

}  // namespace game
