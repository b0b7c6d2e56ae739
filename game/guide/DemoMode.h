#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/guide/DemoLanes.h"
#include "game/run/Boundary.h"

namespace kv {
class Collider;
}

namespace game {
class PowerupPickup;
}

namespace game {

// The attract-mode demonstration behind the home screen, on the player ship while the home
// screen shows: the ship flies itself, fires all the time and cannot die, and what it shoots
// earns nothing. Every second it picks where to fly next the way a player would, lining up
// with enemies, going for coins and powerups and keeping out of the way of walls and
// obstacles, and eases towards that point, banking as it turns.
class DemoMode : public kv::Behaviour {
  KV_BEHAVIOUR(DemoMode)
 public:
  // The ship is flying the demonstration.
  static inline bool DemoModeOn = false;
  // How long the shield the demonstration gives lasts: for as long as anyone watches.
  static constexpr float kShieldSeconds = 9000.0f;

  kv::Vec3 moveToPoint{0.0f};
  Boundary b;

  static void describe(kv::FieldList& fields);

  // Chooses the next point to fly to.
  void SetMoveTo();
  // Brings the stage's scrolling texture back to its start, as a new section does.
  void ResetUVOffset();

 private:
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void keepShielded();
  void bank(float sidewaysSpeed);

  DemoLanes lanes_;
  std::vector<kv::Collider*> seen_;
  std::vector<PowerupPickup*> pickups_;
  float lastZ_ = 0.0f;
};

}  // namespace game
