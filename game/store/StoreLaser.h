#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On the laser templates, before their other components: like StoreBullet for a laser shot.
// A laser drawn as a line gets a line width of 4 in the store, so that the exhibit reads.
class StoreLaser : public kv::Behaviour {
  KV_BEHAVIOUR(StoreLaser)
 public:
  static constexpr float kExhibitLineWidth = 4.0f;

 private:
  void awake() override;
  void start() override;
};

}  // namespace game
