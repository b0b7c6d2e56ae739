/*
 * Keeps a prompt's text and picture in step with the input device used last. Enabling and updating
 * both lead to show(), which asks for the current kind, picks the text and picture for it, and
 * remembers the kind so that the next frame can stop early.
 */
#include "game/common/GesturePrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

const std::string& GesturePrompt::textFor(kv::InputKind kind) const {
  if (kind == kv::InputKind::Gamepad && !gamepad.empty()) return gamepad;
  if (kind == kv::InputKind::Keyboard && !keyboard.empty()) return keyboard;
  // Gamepad input does not try the keyboard text: with just touch and keyboard filled in, a
  // gamepad gets touch.
  if (kind != kv::InputKind::Touch && !mouse.empty()) return mouse;
  return touch;
}

kv::SceneObject* GesturePrompt::pictureFor(kv::InputKind kind) const {
  if (kind != kv::InputKind::Touch && mousePicture.get()) return mousePicture.get();
  return touchPicture.get();
}

void GesturePrompt::show() {
  const kv::InputKind kind = kv::Input::lastInputKind();
  // shownKind_ starts empty and an empty optional equals no kind, so the first call gets past this
  // test.
  if (kind == shownKind_) return;
  showText(kind);
  showPicture(kind);
  shownKind_ = kind;
}

void GesturePrompt::showText(kv::InputKind kind) {
  if (auto* text = getComponent<kv::Text>()) text->setText(textFor(kind));
}

void GesturePrompt::showPicture(kv::InputKind kind) {
  kv::SceneObject* shown = pictureFor(kind);
  for (kv::SceneObject* picture : {touchPicture.get(), mousePicture.get()}) {
    // Only on a change: switching an animated picture on starts its animation over.
    const bool wanted = picture == shown;
    if (picture && picture->activeSelf() != wanted) picture->setActive(wanted);
  }
}

}  // namespace game
