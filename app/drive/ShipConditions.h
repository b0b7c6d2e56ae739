#pragma once

#include "app/drive/Conditions.h"

namespace kv::app::drive {

// flight-speed X: the ship (the object tagged "Player") flies at X.
ConditionPtr readFlightSpeed(StepArguments& words);
// spawning: the spawning director ("Master Enemy Creator") is switched on and has made
// something since its scene started.
ConditionPtr readSpawning(StepArguments& words);

}  // namespace kv::app::drive
