/*
 * Polls for the ship or its shield around the pickup and, on first contact, latches
 * ignoreCollision before doing anything else. It then adds the named behaviour to the ship, plays
 * the sound there and schedules its own removal. A repeated shield or burst leaves early, after
 * the latch but before the removal.
 */
#include "game/stage/PowerupPickup.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/ComponentHelper.h"
#include "game/common/Tags.h"
#include "game/run/ShipAudio.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/PowerupSpeed.h"

namespace game {
namespace {

constexpr float kReach = 2.0f;
constexpr float kSecondsUntilGone = 0.1f;

// These names are compared with PowerupScript and must match its spelling exactly.
const kv::Name kShieldScript{"PowerupInvincible"};
const kv::Name kBurstScript{"PowerupSpeed"};

std::vector<kv::Collider*>& nearbyScratch() {
  // One list serves every pickup, so the polling each frame can reuse its storage.
  static std::vector<kv::Collider*> colliders;
  return colliders;
}

}  // namespace

void PowerupPickup::describe(kv::FieldList& fields) {
  fields.KV_FIELD(PowerupScript).KV_FIELD(ignoreCollision);
}

bool PowerupPickup::isTouched() const {
  std::vector<kv::Collider*>& nearby = nearbyScratch();
  kv::Physics::overlapSphere(transform().position(), kReach, nearby);
  for (const kv::Collider* collider : nearby) {
    const kv::SceneObject& other = collider->object();
    if (other.compareTag(tags::Player) || other.compareTag(tags::Shield)) return true;
  }
  return false;
}

bool PowerupPickup::wouldRepeat(const kv::SceneObject& ship) const {
  // Only these two kinds are checked; the other scripts are added even if the ship already has
  // them.
  return (PowerupScript == kShieldScript && ship.getComponent<PowerupInvincible>()) ||
         (PowerupScript == kBurstScript && ship.getComponent<PowerupSpeed>());
}

void PowerupPickup::update() {
  if (ignoreCollision || !isTouched()) return;
  // Once, however many of the ship's and the shield's colliders are in reach.
  ignoreCollision = true;
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  if (ship && wouldRepeat(*ship)) return;
  // If the shield was touched but no ship is found, nothing is given, yet the pickup is still
  // removed.
  if (ship) {
    ComponentHelper::AddComponent(ship, PowerupScript);
    playPickupSound(*ship);
  }
  world().destroy(&object(), kSecondsUntilGone);
}

// The pickup's own sound, played on the ship: the pickup is gone before its sound would end.
void PowerupPickup::playPickupSound(kv::SceneObject& ship) {
  const auto* own = getComponent<kv::AudioSource>();
  // A pickup without a source or clip is simply collected in silence.
  if (!own || !own->clip()) return;
  ShipAudio::sourceOf(ship).playOneShot(*own->clip(), own->volume);
}

}  // namespace game
