/*
 * Goes from the player tag to the ship and then its controller, stopping early when no ship is
 * found.
 */
#include "game/run/FindShipController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"

namespace game {

PlayerController* findShipController(const kv::World& world) {
  kv::SceneObject* ship = world.findWithTag(tags::Player);
  return ship ? ship->getComponent<PlayerController>() : nullptr;
}

}  // namespace game
