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
class GesturePrompt : public kv::Behaviour {
  KV_BEHAVIOUR(GesturePrompt)
 public:
  std::string touch;
  std::string mouse;
  std::string keyboard;
  std::string gamepad;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(touch).KV_FIELD(mouse).KV_FIELD(keyboard).KV_FIELD(gamepad);
  }

  // The text for input of `kind`, with the fallbacks above.
  const std::string& textFor(kv::InputKind kind) const;

 private:
  void onEnable() override { show(); }
  void update() override { show(); }
  void show();

  // The kind whose text the Text shows, so that an unchanged kind costs nothing.
  std::optional<kv::InputKind> shownKind_;
};

}  // namespace game
