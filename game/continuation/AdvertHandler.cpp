#include "game/continuation/AdvertHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"

namespace game {

void AdvertHandler::AddDeath() { LastWatchedRewardAd = false; }

void AdvertHandler::WatchRewardAdResume() {
  LastWatchedRewardAd = false;
  kv::SceneObject* ship = kv::World::current().findWithTag(tags::Player);
  if (!ship) return;
  if (auto* controller = ship->getComponent<PlayerController>()) controller->ResumePlay();
}

}  // namespace game
