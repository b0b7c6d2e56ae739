/*
 * Answers from the components on the ship at the moment of the call, so no flag has to be kept in
 * step when a boost or powerup ends.
 */
#include "game/run/ShipSpeed.h"

#include "engine/core/Messages.h"
#include "engine/core/Name.h"
#include "engine/core/SceneObject.h"
#include "game/run/SpeedBoost.h"

namespace game {
namespace {

const kv::Name kPowerupSpeed{"PowerupSpeed"};

}  // namespace

bool hasSpeedPowerup(const kv::SceneObject& ship) {
  return kv::hasComponentNamed(ship, kPowerupSpeed);
}

bool isSpeeding(const kv::SceneObject& ship) {
  return ship.getComponent<SpeedBoost>() != nullptr || hasSpeedPowerup(ship);
}

}  // namespace game
