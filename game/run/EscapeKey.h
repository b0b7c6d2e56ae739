#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Escape on a desktop (or a gamepad's Start), the back step of every screen: it closes the
// leaderboards, their friends panel or a share confirmation, or an open options or credits panel;
// otherwise it resumes a paused run, or pauses a run under way (not on the home screen, and not
// once the retry screen is up). The gamepad's B is the same back step, except that it never
// pauses: in flight it is a button under the player's thumb, not a way out. On
// "EventSystem" in the game scene, beside the menu it pauses with, so one key press is handled once
// however many screens are open.
class EscapeKey : public kv::Behaviour {
  KV_BEHAVIOUR(EscapeKey)
 public:
  static void describe(kv::FieldList& /*fields*/) {}

 private:
  void update() override;
};

}  // namespace game
