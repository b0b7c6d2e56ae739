#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A soft shadow under a flyer: each frame its object lies flat on the ground straight below
// its parent, so height reads at a glance from the game camera's slant, whatever the parent's
// tilt, bounce or entry from above.
class GroundShadow : public kv::Behaviour {
  KV_BEHAVIOUR(GroundShadow)
 public:
  float groundHeight = 0.03f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(groundHeight); }

 private:
  void lateUpdate() override;
};

}  // namespace game
