#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Escape on a desktop, the back step of every screen: it closes the leaderboards, their friends
// panel or a share confirmation, or an open options or credits panel; otherwise it resumes a paused
// run, or pauses a run under way (not on the home screen, and not once the retry screen is up). On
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
