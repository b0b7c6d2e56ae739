#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A moment of stopped time on the hit that dooms the ship, so the blow lands before the wreck
// glides on. It counts real time, and only ever hands back a stop it made itself: a pause
// opened meanwhile keeps the game stopped, and anything that has set the time scale since (a
// boost, a scene that starts) keeps its own.
class HitStop : public kv::Behaviour {
  KV_BEHAVIOUR(HitStop)
 public:
  static constexpr float kSeconds = 0.07f;

  // Stops the game's time for `seconds` of real time, held by a HitStop on `holder`. Nothing
  // happens while time does not run at its normal rate already (paused, say).
  static void freeze(kv::SceneObject& holder, float seconds = kSeconds);

  bool holding() const { return holding_; }

 private:
  void update() override;
  void onDisable() override;
  // Time runs again unless a pause has it now; the behaviour goes.
  void letGo();

  float remaining_ = 0.0f;
  bool holding_ = false;
};

}  // namespace game
