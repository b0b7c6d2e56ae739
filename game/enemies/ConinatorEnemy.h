#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tweens.h"

namespace game {

// Pumps the two arm guns of its model (Armature/Body/LeftArmGun and RightArmGun) in and out
// for as long as the enemy is in play; the motion pauses while the enemy waits in its pool.
class ConinatorEnemy : public kv::Behaviour {
  KV_BEHAVIOUR(ConinatorEnemy)
 public:
  static constexpr float kArmReach = 0.3f;
  static constexpr float kArmSeconds = 0.5f;

  kv::Ref<kv::SceneObject> lg;
  kv::Ref<kv::SceneObject> rg;
  kv::TweenId ltLg = 0;
  kv::TweenId ltRg = 0;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(lg).KV_FIELD(rg); }

 private:
  void start() override;
  void onEnable() override;
  void onDisable() override;

  kv::TweenId pump(kv::SceneObject* gun);
};

}  // namespace game
