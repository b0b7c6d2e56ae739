#include "app/SectorJump.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"

namespace kv::app {

void SectorJump::afterFrame(World& world) {
  if (sector_ <= 1 || world.find(game::names::HomeScreen)) return;
  SceneObject* events = world.find(game::names::EventSystem);
  auto* runtime = events ? events->getComponent<game::LevelRuntime>() : nullptr;
  // The ship resets the sector as the run's first frame starts: the jump comes after it.
  if (!runtime || !runtime->pc || jumped_.get() == runtime) return;
  jumped_ = Ref<game::LevelRuntime>(runtime);
  runtime->stopAllRoutines();  // the first section's slide-in
  game::LevelRuntime::currentSector = sector_ - 1;
  runtime->onStageOutOfPlaceComplete();
}

}  // namespace kv::app
