#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/InlineFunction.h"
#include "engine/render/Material.h"

namespace game {

class GenericObjectPooler;

// Every enemy of a run. It holds the enemy's health and is the one way anything hurts an enemy
// (AddDamage). A surviving hit flashes it red; a deadly one shows a pooled explosion and a
// floating score text, adds score, a kill and a little boost fuel, may drop a powerup and
// switches the enemy off, which also hands a pooled copy back to its pool. Whatever a spawner
// added for one use is stripped when the enemy is switched off, so the next use starts clean.
// A boss is an enemy in boss mode: shown larger, reported through onBossDeath and never reused.
class Enemy : public kv::Behaviour {
  KV_BEHAVIOUR(Enemy)
 public:
  static constexpr float kBabyScore = 15.0f;
  static constexpr float kBoostPerKill = 0.01f;
  static constexpr float kFlashSeconds = 0.1f;

  float enemyHealth = 100.0f;
  float enemyScore = 100.0f;
  bool isTargetable = true;
  bool isCurrentlyTargeted = false;
  float enemyHealthRemain = 0.0f;
  // Filled when the enemy first starts; pools keep making enemies as play goes on, so these
  // sit on the frame pool and the perk paths are interned.
  kv::render::MaterialList originalMaterials;
  kv::FramePoolVector<kv::Color> originalColors;
  std::array<kv::Name, 2> lowProbabilityPerk;
  std::array<kv::Name, 1> medProbabilityPerk;
  std::array<kv::Name, 1> highProbabilityPerk;
  bool bossMode = false;
  kv::InlineFunction<void()> onBossDeath;
  kv::Vec3 preBossScale{1.0f};
  kv::Ref<GenericObjectPooler> ExplosionPool;
  kv::Ref<GenericObjectPooler> SmallExplosionPool;
  kv::Ref<GenericObjectPooler> ScoreTextPool;

  static void describe(kv::FieldList& fields);

  // The only way to hurt an enemy. `giveBoost` is false only for the boosting ship's ramming.
  void AddDamage(float damageAmount, bool giveBoost);
  kv::Routine EnemyFlash();
  void RestoreMaterial();
  // Paints every material in shades of `family`, lighter where the enemy's own colour is
  // lighter, so a kind of enemy reads by its colour whatever model it wears; RestoreMaterial
  // gives the enemy its own colours back.
  void PaintInFamily(const kv::Color& family);
  void EnemyScore();
  void RandomPerkDrop();

  void setBossMode(bool boss);
  void unsetBossMode();
  bool getBossMode() const { return bossMode; }
  void setOnBossDeath(kv::InlineFunction<void()> callback) { onBossDeath = std::move(callback); }

 private:
  void start() override;
  void onDisable() override;
  void onCollisionEnter(const kv::Collision& collision) override;

  // The start step; damage that arrives before the first frame runs it early.
  void prepare();
  bool isBaby() const;
  void explode();
  void stripPerUseBehaviours();

  bool prepared_ = false;
};

}  // namespace game
