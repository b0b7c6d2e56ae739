#include "game/common/GesturePrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

const std::string& GesturePrompt::textFor(kv::InputKind kind) const {
  if (kind == kv::InputKind::Gamepad && !gamepad.empty()) return gamepad;
  if (kind == kv::InputKind::Keyboard && !keyboard.empty()) return keyboard;
  if (kind != kv::InputKind::Touch && !mouse.empty()) return mouse;
  return touch;
}

void GesturePrompt::show() {
  const kv::InputKind kind = kv::Input::lastInputKind();
  if (kind == shownKind_) return;
  auto* text = getComponent<kv::Text>();
  if (!text) return;
  text->setText(textFor(kind));
  shownKind_ = kind;
}

}  // namespace game
