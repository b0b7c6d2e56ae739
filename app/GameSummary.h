#pragma once

namespace kv::app {

// Adds the run's state (sector, level, distance) to the headless summary.
void registerGameSummary();

}  // namespace kv::app
