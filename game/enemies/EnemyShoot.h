#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class GenericObjectPooler;
class PlayerController;

// An enemy's gun. While the gun is on screen, the ship alive and neither boosting nor under
// the speed powerup, it fires a pooled shot every reloadTime seconds: aiming guns send it
// straight at the ship, level with it; the others let it drift left with the stage, faster
// than the ground. A gun closer than 3 units ahead of the ship holds its fire.
class EnemyShoot : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyShoot)
 public:
  kv::Ref<kv::SceneObject> pc;
  kv::Ref<GenericObjectPooler> ShotPool;
  float reloadTime = 2.0f;
  float shotSpeed = 1.75f;
  // Starts part-way, so a new gun fires its first shot 1.5 s after it starts.
  float timeSinceLastFire = 0.5f;
  // Where an aimed shot leaves the gun, relative to the gun's position.
  kv::Vec3 shotPosition{0.0f};
  bool aimAtPlayer = false;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void update() override;
  // The ship to fire at when the gun may fire now, else null.
  const PlayerController* target() const;
  void aim(kv::SceneObject& shot, const PlayerController& ship);
  void drift(kv::SceneObject& shot);
};

}  // namespace game
