#pragma once

#include <optional>
#include <string>

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"
#include "engine/input/Key.h"

namespace kv::app::drive {

// The steps that play the game as a player would. Their input goes through the engine's
// scripted input, the way every other source reaches the game, and each lets the frames it
// needs run before the next step: a tap or a key press and release over two frames, a touch
// and a focus loss over one.

// tap NAME: presses and lifts a finger (the last one, 9) at the centre of the active interface
// element or scene object NAME; fails when it is missing, hidden or covered.
StepPtr readTap(StepArguments& words);
StepPtr readClick(StepArguments& words);
// touch DOWN|MOVE|UP FINGER X Y: puts finger 0-9 down, moves it, or lifts it, at X, Y as
// fractions of the screen from its bottom-left corner.
StepPtr readTouch(StepArguments& words);
// key NAME: presses and releases a key, by its SDL name ("Escape", "Return", "Left Shift").
StepPtr readKey(StepArguments& words);
// stick X Y: points the gamepad's left stick to X, Y (each in [-1, 1], y up) until the next
// stick step; `stick 0 0` lets it go.
StepPtr readStick(StepArguments& words);
// focus-loss: the window loses the focus for a frame and then gets it back.
StepPtr readFocusLoss(StepArguments& words);

// A key by the name a script gives it: SDL's ("Escape", "Left Shift") or the engine's
// ("escape", "left shift"), in any case.
std::optional<Key> keyFromScriptName(std::string name);

}  // namespace kv::app::drive
