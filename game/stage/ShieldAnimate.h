#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Spins its object about its own up axis, one full turn every rotateSpeed seconds, for ever.
class ShieldAnimate : public kv::Behaviour {
  KV_BEHAVIOUR(ShieldAnimate)
 public:
  float rotateSpeed = 1.0f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(rotateSpeed); }

 private:
  void start() override;
};

}  // namespace game
