#pragma once

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// set-record KEY int|float|bool|text VALUE: stores VALUE under KEY in the secure settings store,
// sealed as the game seals its records, so that a script can start from a player's progress (an
// almost met mission, a prize already won); fails when the store cannot save it.
StepPtr readSetRecord(StepArguments& words);

}  // namespace kv::app::drive
