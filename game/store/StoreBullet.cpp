#include "game/store/StoreBullet.h"

#include "engine/audio/AudioSource.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/ShotBehavior.h"
#include "game/run/WeaponBullet.h"
#include "game/store/ShotExhibit.h"

namespace game {

void StoreBullet::awake() {
  if (shot_exhibit::shipInRun(world())) return;
  shot_exhibit::removeFromTree<DestroyAfterTime, WeaponBullet, kv::AudioSource, ShotBehavior>(
      object());
}

// Colliders are in the physics world only once live, which the shot's are by its start.
void StoreBullet::start() {
  if (kv::SceneObject* ship = shot_exhibit::shipInRun(world())) {
    shot_exhibit::ignoreCollisions(object(), *ship);
  }
}

}  // namespace game
