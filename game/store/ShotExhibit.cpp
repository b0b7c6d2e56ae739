/*
 * Tells a run from the store by looking for the player's ship, and ends collisions between two
 * object trees pair by pair.
 */
#include "game/store/ShotExhibit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/Tags.h"

namespace game::shot_exhibit {

kv::SceneObject* shipInRun(const kv::World& world) {
  return world.findWithTag(tags::Player);
}

void ignoreCollisions(kv::SceneObject& shot, kv::SceneObject& other) {
  std::vector<kv::Collider*> own;
  std::vector<kv::Collider*> theirs;
  shot.getComponentsInChildren(own);
  other.getComponentsInChildren(theirs);
  for (kv::Collider* a : own) {
    for (kv::Collider* b : theirs) {
      // Two colliders against three make six calls; a pair skipped because one is not live is not
      // retried here.
      if (a != b && a->isLive() && b->isLive()) kv::Physics::ignoreCollision(*a, *b);
    }
  }
}

}  // namespace game::shot_exhibit
