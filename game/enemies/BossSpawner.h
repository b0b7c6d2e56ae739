#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/InlineFunction.h"

namespace game {

class Enemy;

// On "Boss Spawn Point": makes the boss of a boss fight from one of its templates, chosen at
// random. The boss is an enemy in boss mode whose health and score grow with the sector; it
// glides down into the play area from high above, then hovers, sweeps across the lane and
// fires volleys (BossShoot). It takes an accent colour of the stage's palette, and its end is
// shown with a cluster of blasts and a shaken camera before it is reported to the run.
class BossSpawner : public kv::Behaviour {
  KV_BEHAVIOUR(BossSpawner)
 public:
  static constexpr float kHealthPerSector = 12500.0f;
  static constexpr float kScorePerSector = 10000.0f;
  static constexpr float kArrivalHeight = 10.0f;
  static constexpr float kArrivalX = 10.0f;
  static constexpr float kHoverHeight = 2.0f;
  static constexpr float kGlideSeconds = 2.0f;
  static constexpr float kSweepBound = 6.0f;
  static constexpr float kReloadTime = 1.25f;
  static constexpr float kShotSpeed = 1.25f;
  static constexpr const char* kShotTemplate = "EnemyBulletBoss";

  std::vector<kv::TemplateRef> bosses;

  static void describe(kv::FieldList& fields);

  void CreateBoss(kv::InlineFunction<void()> onBossDeath);
  // The boss of the fight under way, if there is one.
  Enemy* boss() const;

 private:
  void landed();
  void bossGone();
  void paint(kv::SceneObject& boss) const;
  void blastsAround(const kv::SceneObject& boss);
  void shakeCamera();

  kv::Ref<Enemy> boss_;
  kv::InlineFunction<void()> onBossDeath_;
};

}  // namespace game
