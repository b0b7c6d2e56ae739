#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Spins its object about its own up axis, one full turn every `rotateSpeed` seconds, linearly
// and for ever: the shield bubble, and the goods turning on the store's carousel.
class ShieldAnimate : public kv::Behaviour {
  KV_BEHAVIOUR(ShieldAnimate)
 public:
  // Seconds per full turn.
  float rotateSpeed = 1.0f;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
};

}  // namespace game
