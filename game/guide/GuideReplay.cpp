/*
 * Reloads the game scene with the guide marked unseen, and grants the configured request for the
 * guide once until resetStatics() is called.
 */
#include "game/guide/GuideReplay.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/common/StoredKeys.h"

namespace game {

void GuideReplay::replay(kv::World& world) {
  kv::Settings::setInt(keys::HasSeenGuide, 0);
  // From a paused run too: the run that follows keeps time running.
  kv::Time::setTimeScale(1.0f);
  world.reloadActiveScene();
}

bool GuideReplay::takeStartRequest() {
  // Too early a call, before any resources exist, doesn't use the request up: it counts as taken
  // only once found true.
  if (startRequestTaken_ || !kv::Resources::hasCurrent()) return false;
  const nlohmann::json& config = kv::Resources::current().config();
  const auto asked = config.find(kConfigKey);
  if (asked == config.end() || !asked->is_boolean() || !asked->get<bool>()) return false;
  startRequestTaken_ = true;
  return true;
}

}  // namespace game
