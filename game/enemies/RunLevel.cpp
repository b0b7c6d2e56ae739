#include "game/enemies/RunLevel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"

namespace game {

std::string_view RunLevel::current() {
  if (kv::SceneObject* events = kv::World::current().find(names::EventSystem)) {
    if (const auto* run = events->getComponent<LevelRuntime>()) return run->currentLevel;
  }
  return "Level1";
}

}  // namespace game
