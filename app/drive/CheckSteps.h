#pragma once

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// wait SECONDS: lets SECONDS of the game's clock pass (unscaled: a paused game waits too).
StepPtr readWait(StepArguments& words);
// wait-until CONDITION [timeout SECONDS]: checks before every frame until the condition holds;
// fails once the timeout (10 s unless given) has passed on the game's clock.
StepPtr readWaitUntil(StepArguments& words);
// expect CONDITION: holds when the condition holds now.
StepPtr readExpect(StepArguments& words);

}  // namespace kv::app::drive
