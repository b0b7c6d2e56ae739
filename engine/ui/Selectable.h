#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace kv {

class Image;

// What buttons and toggles share: whether taps reach them, and the state colours that tint
// the Image on the same object (multiplying its own colour, so code may still set that).
// The pointer routing of the UiSystem presses and taps them.
class Selectable : public Component {
 public:
  bool interactable = true;
  Color normalColor = colors::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Whether a tap would do anything now: live and interactable.
  bool acceptsTaps() const { return interactable && isLive(); }
  // The tint for the current state; `pressed` is whether a finger holds it down over it.
  Color stateColor(bool pressed) const;

 protected:
  static void describeSelectable(FieldList& fields) {
    fields.add<&Selectable::interactable>("interactable")
        .add<&Selectable::normalColor>("normalColor")
        .add<&Selectable::pressedColor>("pressedColor")
        .add<&Selectable::disabledColor>("disabledColor");
  }

 private:
  friend class UiSystem;
  // A finger went down and came up over this element.
  virtual void tap() = 0;
};

}  // namespace kv
