#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A lesson's prompt shows the gesture for what the player plays with: its `touch` picture (a
// finger) after a press on a touch screen, its `desktop` picture (the mouse and keys)
// otherwise. It follows the latest press, so a player who switches is shown their own.
class GesturePrompt : public kv::Behaviour {
  KV_BEHAVIOUR(GesturePrompt)
 public:
  kv::Ref<kv::SceneObject> touch;
  kv::Ref<kv::SceneObject> desktop;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(touch).KV_FIELD(desktop); }

 private:
  void onEnable() override { showForLastDevice(); }
  void update() override { showForLastDevice(); }
  void showForLastDevice();
};

}  // namespace game
