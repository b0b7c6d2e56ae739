#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioSource;
class Rigidbody;
}  // namespace kv

namespace game {

class Enemy;

// The secondary weapon: a physics projectile that picks the nearest enemy ahead, turns towards
// it a few degrees per physics step and explodes on contact with it (or with an obstacle or a
// pole). A missile with nothing to chase destroys itself; its smoke trail is left to fade.
class HomingMissile : public kv::Behaviour {
  KV_BEHAVIOUR(HomingMissile)
 public:
  static constexpr float kBlastRadius = 1.0f;
  static constexpr float kDamage = 750.0f;
  static constexpr float kLockVolume = 0.25f;
  static constexpr const char* kLockSound = "Sounds/RocketLaunch2";
  static constexpr float kTrailFadeSeconds = 3.0f;

  float visibility = 10.0f;
  float launchSpeed = 15.0f;
  float maxSpeed = 15.0f;
  float rotationSpeed = 3.0f;
  float speed = 5.0f;
  kv::Ref<Enemy> nearestEnemy;
  kv::Ref<Enemy> target;
  kv::Quat _lookRotation = kv::kIdentityRotation;
  bool isLaunched = false;

  static void describe(kv::FieldList& fields);

  void FindNearestEnemy();
  void LockTarget();
  void UpdateSpeed();
  void DestroyMissile();

 private:
  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onBecameInvisible() override;

  void releaseTarget();
  // Leaves the smoke behind to fade instead of vanishing with the missile.
  void endTrail();
  void destroySelf();

  kv::Ref<kv::Rigidbody> body_;
  kv::Ref<kv::AudioSource> lockSound_;
};

}  // namespace game
