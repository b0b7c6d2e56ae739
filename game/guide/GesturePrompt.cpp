#include "game/guide/GesturePrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace game {

void GesturePrompt::showForLastDevice() {
  const bool onTouchScreen = kv::Input::lastDevice() == kv::InputDevice::TouchScreen;
  kv::SceneObject* shown = onTouchScreen ? touch.get() : desktop.get();
  kv::SceneObject* hidden = onTouchScreen ? desktop.get() : touch.get();
  // Only on a change: switching an animated picture on starts its animation over.
  if (hidden && hidden->activeSelf()) hidden->setActive(false);
  if (shown && !shown->activeSelf()) shown->setActive(true);
}

}  // namespace game
