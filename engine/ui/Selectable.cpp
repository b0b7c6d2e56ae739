/*
 * Chooses the tint, with not being interactable outranking a press.
 */
#include "engine/ui/Selectable.h"

namespace kv {

Color Selectable::stateColor(bool pressed) const {
  if (!interactable) return disabledColor;
  return pressed ? pressedColor : normalColor;
}

}  // namespace kv
