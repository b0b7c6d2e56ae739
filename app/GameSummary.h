#pragma once

namespace kv::app {

// Adds the game's state to the headless summary: the run's (sector, level, distance), the coin
// balance, the stored records and how many objects the scene's pools hold.
void registerGameSummary();

}  // namespace kv::app
