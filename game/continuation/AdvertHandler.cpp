/*
 * Handles a death and the continue button: both clear the same static flag, and continuing also
 * resumes the ship's run if the current world has a ship.
 */
#include "game/continuation/AdvertHandler.h"

#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"

namespace game {

void AdvertHandler::AddDeath() {
  LastWatchedRewardAd = false;
}

void AdvertHandler::WatchRewardAdResume() {
  LastWatchedRewardAd = false;
  if (PlayerController* ship = findShipController(kv::World::current())) ship->ResumePlay();
}

}  // namespace game
