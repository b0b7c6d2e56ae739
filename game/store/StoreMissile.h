#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On the homing missile templates, before their other components. In a run the missiles pass
// through the ship; in the store they neither home nor expire. Either way they never collide
// with the goods on the store's carousel (tagged "SaleItem").
class StoreMissile : public kv::Behaviour {
  KV_BEHAVIOUR(StoreMissile)

 private:
  void awake() override;
  void start() override;
};

}  // namespace game
