#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A spike pit: the ship that flies into its trigger is thrown back to `Spawn` under a red fade.
class SpikesDeath : public kv::Behaviour {
  KV_BEHAVIOUR(SpikesDeath)
 public:
  kv::Ref<kv::Animator> FadeRed;
  kv::Ref<kv::SceneObject> Spawn;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(FadeRed).KV_FIELD(Spawn); }

  kv::Routine Fade();

 private:
  void onTriggerEnter(kv::Collider& other) override;
};

}  // namespace game
