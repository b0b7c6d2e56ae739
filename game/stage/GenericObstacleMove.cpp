/*
 * Moves an object along -x each frame in step with the ship's speed, and stands still without a
 * ship.
 */
#include "game/stage/GenericObstacleMove.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/run/ShipSpeed.h"

namespace game {

void GenericObstacleMove::start() {
  pc = findShipController(world());
  // Kept because update overwrites SpeedModifier every frame.
  SpeedModifierOriginal = SpeedModifier;
}

void GenericObstacleMove::update() {
  const PlayerController* ship = pc.get();
  if (!ship) return;
  SpeedModifier = isSpeeding(ship->object()) ? 1.0f : SpeedModifierOriginal;
  kv::Vec3 at = transform().position();
  // At flight speed 20, modifier 0.5 and a 0.02 s frame the object moves 0.2.
  at.x -= ship->flightSpeed * SpeedModifier * kv::Time::deltaTime();
  transform().setPosition(at);
}

}  // namespace game
