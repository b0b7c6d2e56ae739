/*
 * Schedules the destruction of its own object once, on waking.
 */
#include "game/run/DestroyAfterTime.h"

#include "engine/core/World.h"

namespace game {

void DestroyAfterTime::awake() {
  world().destroy(&object(), secondsUntilDestroyed);
}

}  // namespace game
