#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;
class StarField;

// Streams the stars of the StarField on its object towards -x at `speedFraction` of the
// ship's flight speed while the field's centre holds still in the view. A star that drifts out
// of the ball comes back on its surface, as the field's own rule has it, so the stars pass for
// ever, slower than the ground, and read as far away.
class StarFieldDrift : public kv::Behaviour {
  KV_BEHAVIOUR(StarFieldDrift)
 public:
  float speedFraction = 0.2f;
  kv::Ref<PlayerController> pc;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(speedFraction).atLeast(0); }

 private:
  void start() override;
  // After the field has placed and handed over this frame's stars, so the next frame's
  // update sees the drifted stars first and brings back any that left.
  void lateUpdate() override;

  kv::Ref<StarField> field_;
};

}  // namespace game
