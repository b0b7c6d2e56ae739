#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A pole across the lane. Parts shot away during an earlier use come back when it is placed
// again; it is switched off once both ends are out of view (checked every 4 s).
class PoleObstacle : public kv::Behaviour {
  KV_BEHAVIOUR(PoleObstacle)
 public:
  static constexpr float kCheckSeconds = 4.0f;

 private:
  void onEnable() override;
  void start() override;
  void checkUnseen();
};

}  // namespace game
