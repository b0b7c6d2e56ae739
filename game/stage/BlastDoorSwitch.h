#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Collider;
}

namespace game {

// The switch of a blast door, under the door's root (which carries the door's sound): the
// first player projectile within 2 units opens the door and frees the lane. It opens once per
// use of the door and re-arms when it is switched on again.
class BlastDoorSwitch : public kv::Behaviour {
  KV_BEHAVIOUR(BlastDoorSwitch)
 public:
  static constexpr float kReach = 2.0f;

  bool didHit = false;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(didHit); }

 private:
  void onEnable() override { didHit = false; }
  void update() override;
  void open();

  std::vector<kv::Collider*> nearby_;
};

}  // namespace game
