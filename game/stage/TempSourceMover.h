#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Sweeps a spawn point back and forth across the lane along its own z axis, turning at the
// bounds, so that what it spawns does not always arrive at the same place.
class TempSourceMover : public kv::Behaviour {
  KV_BEHAVIOUR(TempSourceMover)
 public:
  float speed = 5.0f;
  float sign = 1.0f;  // current direction
  float lBound = -6.5f;
  float uBound = 6.5f;

  static void describe(kv::FieldList& fields);

 private:
  void update() override;
};

}  // namespace game
