#pragma once

#include "game/run/PrimaryShot.h"

namespace game {

// A bullet: damages every enemy it overlaps in the frame it first touches one, then is gone.
// Obstacles and poles stop it a moment after it reaches them.
class WeaponBullet : public PrimaryShot {
  KV_BEHAVIOUR(WeaponBullet)
 public:
  WeaponBullet() : PrimaryShot(80.0f) {}

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(enemyDamage); }

 private:
  void hitEnemy(Enemy& enemy) override;
  void hitBarrier() override;
};

}  // namespace game
