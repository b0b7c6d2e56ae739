#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Ceiling spikes that drop once, when the ship first passes into their trigger; the behaviour
// goes 10 s later, the dropped spikes stay as they are.
class SpikesCeiling : public kv::Behaviour {
  KV_BEHAVIOUR(SpikesCeiling)
 public:
  static constexpr float kRemoveAfter = 10.0f;

  kv::Ref<kv::Animator> SpikesCeilingAnimator;
  bool On = true;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(SpikesCeilingAnimator).KV_FIELD(On);
  }

 private:
  void onTriggerEnter(kv::Collider& other) override;
};

}  // namespace game
