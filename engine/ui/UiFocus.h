#pragma once

#include <span>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Selectable.h"

namespace kv {

class Canvas;
class InputState;

// An element the keyboard can reach: interactable, live, and on the topmost screen.
struct FocusCandidate {
  Selectable* element = nullptr;
  Vec4 rect{0.0f};  // pixels, origin bottom-left
};

// Keyboard and gamepad focus for players without a touch screen. Tab and Shift+Tab walk the
// elements of the topmost screen in the order the data lists them; the arrow keys, the D-pad
// and the left stick go to the nearest one that way; Return or the gamepad's A taps the focused
// one. On a screen whose arrows steer (`arrowsMoveFocus` off, as in a run) the D-pad, the stick
// and A do nothing here: they steer and boost. The topmost screen is the canvas drawn last that has
// an element to focus, so a panel on a canvas of its own keeps the focus inside it. When the
// focused element is not on that screen (it went away, or a panel opened over it) the screen's
// `firstSelected` takes the focus, or else its first element, so Return on a fresh screen
// taps its main button.
//
// The focus ring shows once a key has moved the focus and hides again when a finger or the
// mouse presses, which also gives the focus to what was pressed.
class UiFocus {
 public:
  // PadActivate is the gamepad's A: Activate where the arrows move the focus.
  enum class Move { None, Next, Previous, Up, Down, Left, Right, Activate, PadActivate };

  // What the keys that went down this frame ask for (the first of them, in the order above).
  static Move moveOf(const InputState& input);

  // Applies `move` among `candidates` (the topmost screen's elements in data order; `screen`
  // is their canvas). Returns the element to tap for Activate, else null.
  Selectable* apply(Move move, std::span<const FocusCandidate> candidates, const Canvas* screen);

  // A finger or the mouse pressed `element` (null: something that is not an element).
  void pointerPressed(Selectable* element);

  Selectable* focused() const { return focused_.get(); }
  bool ringVisible() const { return ringVisible_; }

 private:
  Ref<Selectable> focused_;
  bool ringVisible_ = false;
};

}  // namespace kv
