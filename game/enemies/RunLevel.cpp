/*
 * Reads the level name from the scene's run, with a fixed fallback.
 */
#include "game/enemies/RunLevel.h"

#include "engine/core/World.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"

namespace game {

std::string_view RunLevel::current() {
  const auto* run = findComponent<LevelRuntime>(kv::World::current(), names::EventSystem);
  // The view may point into the run's own text, so VFormation copies it into its `level`.
  return run ? std::string_view(run->currentLevel) : "Level1";
}

}  // namespace game
