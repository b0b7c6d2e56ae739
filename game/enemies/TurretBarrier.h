#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Root of a barrier hazard with turrets: every use starts with all its parts back, including
// the turrets shot down during the last one.
class TurretBarrier : public kv::Behaviour {
  KV_BEHAVIOUR(TurretBarrier)

 private:
  void onEnable() override;
};

}  // namespace game
