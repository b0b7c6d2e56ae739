/*
 * Opens the door when a projectile comes near the switch. Each frame tests a sphere around it
 * until didHit is set, after which the search is skipped.
 */
#include "game/stage/BlastDoorSwitch.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/common/Tags.h"
#include "game/stage/BlastDoorParts.h"

namespace game {

void BlastDoorSwitch::update() {
  if (didHit) return;
  kv::Physics::overlapSphere(transform().position(), kReach, nearby_);
  for (const kv::Collider* collider : nearby_) {
    if (!collider->object().compareTag(tags::Projectile)) continue;
    open();
    return;
  }
}

void BlastDoorSwitch::open() {
  // Set before the parts are looked up, so a switch without a parent also stops searching.
  didHit = true;
  kv::Transform* root = transform().parent();
  if (!root) return;
  const BlastDoorParts parts(root->object());
  if (parts.door) parts.door->play(BlastDoorParts::kOpen);
  if (parts.blocker) parts.blocker->setEnabled(false);
  // The sound is optional and sits on the root, not on the switch.
  if (auto* sound = root->object().getComponent<kv::AudioSource>()) sound->play();
}

}  // namespace game
