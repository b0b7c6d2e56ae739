/*
 * Flips the switch and passes the change on: graphics first, then data calls, then code listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"

namespace kv {

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  // Set before anyone is told, so receivers read the new value.
  isOn = on;
  syncGraphic();
  for (const UiCall& call : onValueChanged) call.send(*this);
  listeners_.call(on);
}

void Toggle::syncGraphic() const {
  Image* check = graphic.get();
  if (check && check->enabled() != isOn) check->setEnabled(isOn);
  SceneObject* on = onState.get();
  if (on && on->activeSelf() != isOn) on->setActive(isOn);
  SceneObject* off = offState.get();
  if (off && off->activeSelf() == isOn) off->setActive(!isOn);
}

}  // namespace kv
