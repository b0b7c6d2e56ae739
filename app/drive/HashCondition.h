#pragma once

#include "app/drive/Conditions.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// hash SECOND HEX: the game's state hash (app/replay/StateHash.h) after SECOND seconds of
// frames is HEX, as a recording wrote it. `expect` waits for that moment; when the hash
// differs it names the parts that do, with what they show now.
ConditionPtr readHash(StepArguments& words);

}  // namespace kv::app::drive
