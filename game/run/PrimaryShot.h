#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class Enemy;

// What bullets and lasers share: every frame they look for what lies in the box around them
// (half-extents 0.5, 2, 0.5, tall enough to reach enemies above and below the ship's height)
// and react to enemies and to the obstacles and poles that stop shots. A shot that leaves the
// view is destroyed.
class PrimaryShot : public kv::Behaviour {
 public:
  static constexpr kv::Vec3 kHitBoxHalfExtents{0.5f, 2.0f, 0.5f};

  float enemyDamage;

 protected:
  explicit PrimaryShot(float damage) : enemyDamage(damage) {}

  virtual void hitEnemy(Enemy& enemy) = 0;
  // An obstacle or pole is in the box.
  virtual void hitBarrier() = 0;

  void update() override;
  void onBecameInvisible() override;
};

}  // namespace game
