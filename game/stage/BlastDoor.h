#pragma once

#include "engine/core/Behaviour.h"

namespace kv {
class Renderer;
}

namespace game {

// The root of a blast door. The door ("BlastDoor", with its animator) closes the lane with the
// box collider of "Doors" until the player shoots the switch (BlastDoorSwitch). Every 4 s it
// checks whether the door has gone off screen; once it has been seen and is out of sight
// again, the whole object is switched off (back to its pool) and closed for its next use.
class BlastDoor : public kv::Behaviour {
  KV_BEHAVIOUR(BlastDoor)
 public:
  static constexpr float kCheckPeriod = 4.0f;

  // Off screen after having been seen: switched off and closed again.
  void CheckOffScreen();

 private:
  void start() override;
  void onEnable() override;
  void update() override;

  // A door taken from its pool starts beyond the right edge of the view; it is only put away
  // once it has been on screen.
  bool seen_ = false;
  kv::Ref<kv::Renderer> doorLook_;
};

}  // namespace game
