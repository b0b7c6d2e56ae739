/*
 * Looks the player up once by tag in start(), then aims the rotor afresh in each update() that
 * finds both a living ship and the rotor.
 */
#include "game/effects/NootNoot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {
const kv::Vec3 kRestingLook{-20.0f, 3.0f, 0.0f};
}  // namespace

void NootNoot::start() {
  player = world().findWithTag(tags::Player);
}

void NootNoot::update() {
  const kv::SceneObject* ship = player.get();
  if (!ship) return;
  const auto* controller = ship->getComponent<PlayerController>();
  if (controller && (controller->isDying || controller->isDead)) return;
  kv::Transform* rotor = transform().find("Armature/Base/Rotor");
  if (!rotor) return;
  const kv::Vec3 shipAt = ship->transform().position();
  // With the model at x = 10, a ship at x = 6 is 4 units behind and is tracked; at x = 7 the gap
  // is exactly 3 and the resting look takes over.
  const kv::Vec3 lookAt = transform().position().x - shipAt.x > kTrackAhead ? shipAt : kRestingLook;
  rotor->setRotation(kv::lookRotation(lookAt - rotor->position(), kv::kForward));
}

}  // namespace game
