#include "game/stage/GenericObstacleMove.h"

#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/FindShipController.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {
const kv::Name kPowerupSpeed{"PowerupSpeed"};
const kv::Name kSpeedBoost{"SpeedBoost"};
}  // namespace

void GenericObstacleMove::start() {
  pc = findShipController(world());
  SpeedModifierOriginal = SpeedModifier;
}

void GenericObstacleMove::update() {
  const PlayerController* ship = pc.get();
  if (!ship) return;
  const kv::SceneObject& shipObject = ship->object();
  const bool fullSpeed = kv::hasComponentNamed(shipObject, kPowerupSpeed) ||
                         kv::hasComponentNamed(shipObject, kSpeedBoost);
  SpeedModifier = fullSpeed ? 1.0f : SpeedModifierOriginal;
  kv::Vec3 at = transform().position();
  at.x -= ship->flightSpeed * SpeedModifier * kv::Time::deltaTime();
  transform().setPosition(at);
}

}  // namespace game
