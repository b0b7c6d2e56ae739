#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/input/InputKind.h"

namespace game {

// A prompt that names the gesture of the device the player used last: on the Text of its
// object it shows `touch` ("Tap to play") after a finger, `mouse` ("Click to play") after the
// mouse, `keyboard` after a key and `gamepad` after a gamepad. A kind left empty falls back to
// the one before it in that order (keyboard and gamepad to mouse, mouse to touch), so a prompt
// that reads the same for every pointer names only touch and mouse.
//
// A prompt can also show a picture of the gesture: `touchPicture` (a finger) after a finger,
// `mousePicture` (the mouse and its keys) after anything else, with the same fallback to the
// touch picture when there is no mouse picture. The other picture is switched off.
class GesturePrompt : public kv::Behaviour {
  KV_BEHAVIOUR(GesturePrompt)
 public:
  std::string touch;
  std::string mouse;
  std::string keyboard;
  std::string gamepad;
  kv::Ref<kv::SceneObject> touchPicture;
  kv::Ref<kv::SceneObject> mousePicture;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(touch).KV_FIELD(mouse).KV_FIELD(keyboard).KV_FIELD(gamepad);
    fields.KV_FIELD(touchPicture).KV_FIELD(mousePicture);
  }

  // The text for input of `kind`, with the fallbacks above.
  const std::string& textFor(kv::InputKind kind) const;
  // The picture for input of `kind`, with the fallback above; null when there is none.
  kv::SceneObject* pictureFor(kv::InputKind kind) const;

 private:
  void onEnable() override { show(); }
  void update() override { show(); }
  void show();
  void showText(kv::InputKind kind);
  void showPicture(kv::InputKind kind);

  // The kind the prompt shows, so that an unchanged kind costs nothing.
  std::optional<kv::InputKind> shownKind_;
};

}  // namespace game
