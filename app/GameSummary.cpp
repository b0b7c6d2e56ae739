#include "app/GameSummary.h"

#include "app/RunSummary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"

namespace kv::app {

void registerGameSummary() {
  RunSummary::addReporter([](RunSummary& summary) {
    if (!World::hasCurrent()) return;
    SceneObject* events = World::current().find(game::names::EventSystem);
    const auto* runtime = events ? events->getComponent<game::LevelRuntime>() : nullptr;
    if (!runtime) return;  // not the game scene
    summary.add("sector", static_cast<long long>(game::LevelRuntime::currentSector));
    summary.add("level", runtime->currentLevel);
    summary.add("distance", static_cast<double>(game::PlayerController::totalDistanceTravelled));
  });
}

}  // namespace kv::app
