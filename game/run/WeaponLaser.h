#pragma once

#include <vector>

#include "game/run/PrimaryShot.h"

namespace game {

// A laser: flies through enemies, damaging each one once, until an obstacle or pole stops it.
class WeaponLaser : public PrimaryShot {
  KV_BEHAVIOUR(WeaponLaser)
 public:
  WeaponLaser() : PrimaryShot(100.0f) {}

  // The enemy objects this shot has already damaged.
  std::vector<kv::Ref<kv::SceneObject>> hitEnemies;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(enemyDamage).KV_FIELD(hitEnemies); }

 private:
  void hitEnemy(Enemy& enemy) override;
  void hitBarrier() override;
};

}  // namespace game
