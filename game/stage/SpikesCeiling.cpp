/*
 * Plays the sound and drops the spikes at the ship's first entry, then schedules its own removal.
 */
#include "game/stage/SpikesCeiling.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace game {
namespace {

const kv::Name kDrop{"Enable"};

}  // namespace

void SpikesCeiling::onTriggerEnter(kv::Collider& other) {
  if (!other.object().compareTag(tags::Player) || !On) return;
  // Cleared first, so that entering again during the 10 s before removal cannot repeat the sound
  // or the drop.
  On = false;
  if (auto* sound = getComponent<kv::AudioSource>()) sound->play();
  if (kv::Animator* spikes = SpikesCeilingAnimator.get()) spikes->setTrigger(kDrop);
  world().destroy(this, kRemoveAfter);
}

}  // namespace game
