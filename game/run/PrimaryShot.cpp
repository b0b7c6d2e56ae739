/*
 * Finds what a shot touches each frame and sorts it for the subclass: update queries a box at the
 * shot's position and calls hitEnemy or hitBarrier.
 */
#include "game/run/PrimaryShot.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/Tags.h"
#include "game/enemies/Enemy.h"

namespace game {

void PrimaryShot::update() {
  // Reused by every shot; nothing a hit runs starts another shot's overlap.
  static std::vector<kv::Collider*> touching;
  kv::Physics::overlapBox(transform().position(), kHitBoxHalfExtents, kv::kIdentityRotation,
                          touching);
  // Keeps going after a hit, so two touching enemies both get hitEnemy in one frame.
  for (kv::Collider* collider : touching) {
    kv::SceneObject& other = collider->object();
    if (Enemy* enemy = other.getComponent<Enemy>()) {
      hitEnemy(*enemy);
    } else if (other.compareTag(tags::Obstacle) || other.compareTag(tags::Pole)) {
      hitBarrier();
    }
  }
}

void PrimaryShot::onBecameInvisible() {
  world().destroy(&object());
}

}  // namespace game
