#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Root of a turret that runs along a rail: every use starts with all its parts back, and the
// hazard retires to its pool once its turret ("WallTurret/RailTurret") is off screen at one of
// its four-second checks.
class RailTurret : public kv::Behaviour {
  KV_BEHAVIOUR(RailTurret)
 public:
  static void describe(kv::FieldList& fields);

  void CheckVisible();

 private:
  void onEnable() override;
  void start() override;
};

}  // namespace game
