#pragma once

#include <string>

#include "app/drive/Script.h"
#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// The lines a recorded session is written in (see app/replay/ReplayRecorder.h).
//
// at FRAME EVENT: hands one input event to the game before frame FRAME (0 is the first frame,
// counted from the start of the game), exactly as the recorded session's input took it, and
// lets the next step go before the same frame. It waits for its frame and fails once that has
// passed. The events:
//   press|move|lift FINGER X Y   a contact (0-9) lands, moves or lifts at X, Y pixels from the
//                                bottom-left corner
//   cancel FINGER                a contact is cancelled
//   let-go                       every contact is cancelled and every key released (what a
//                                focus loss does to the input)
//   key-down|key-up NAME         a key goes down or up
//   mouse X Y                    the mouse pointer moves
//   scroll X Y                   the mouse wheel turns by X, Y notches
//   stick X Y                    the gamepad's left stick points to X, Y (each in [-1, 1], y up)
//   focus lost|gained            the game's behaviours hear that the window lost or got the focus
//   screen WIDTH HEIGHT          the screen takes a new size (a resized window)
//   give ITEM N                  what the driver's `give` step gave
//   set-record KEY TYPE VALUE    what the driver's `set-record` step stored
StepPtr readAtFrame(StepArguments& words);
// The events `at` takes, one a line, for the usage text.
std::string atEventForms();

// seed N, screen WIDTH HEIGHT, start-scene NAME, start-sector N: the run starts with this seed,
// on a screen of this size in pixels, from this scene, its runs at this sector (--sector); each
// at most once in a script.
void readSeed(StepArguments& words, ScriptSettings& settings);
void readScreen(StepArguments& words, ScriptSettings& settings);
void readStartScene(StepArguments& words, ScriptSettings& settings);
void readStartSector(StepArguments& words, ScriptSettings& settings);

}  // namespace kv::app::drive
