#pragma once

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// autopilot on|off: the scripted player takes over or lets go of every finger.
StepPtr readAutopilot(StepArguments& words);
// screenshot FILE: lets one frame be drawn and writes it as a PNG (a headless run draws
// offscreen when its script takes screenshots).
StepPtr readScreenshot(StepArguments& words);

}  // namespace kv::app::drive
