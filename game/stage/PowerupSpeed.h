#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/core/Routine.h"

namespace kv {
class AudioSource;
}

namespace game {

class CameraShake;
class TempSourceMover;

// The speed burst. Added to the ship, it hurls the ship forward at boostSpeed for enabledTime
// seconds, invincible a second longer: the camera shakes, the flames blaze, enemies come every
// 0.3 s and the spawn points sweep across the lane at boostSpeed. A running boost is taken over:
// the burst keeps what the boost stored, so the ship returns to its speed from before the boost.
// Ending it, or removing it, puts everything back.
class PowerupSpeed : public kv::Behaviour {
  KV_BEHAVIOUR(PowerupSpeed)
 public:
  static constexpr const char* kStartSound = "Sounds/boost-start";
  static constexpr const char* kEndSound = "Sounds/boost-end";

  float startFlightSpeed = 0.0f;
  // The sweep speeds of the spawn points, as the burst found them.
  kv::FramePoolVector<float> enemyMoveSpeed;
  float enabledTime = 5.0f;
  float boostSpeed = 50.0f;
  kv::Ref<kv::SceneObject> player;
  float originalMinEngineSize = 0.0f;
  float originalMaxEngineSize = 0.0f;
  float originalMinEnergy = 0.0f;
  float originalMaxEnergy = 0.0f;
  float originalSpawnTime = 0.0f;

  static void describe(kv::FieldList& fields);

  // Ends the burst: everything back as it was, and the behaviour removed from the ship.
  void StopSpeedPowerup();

 private:
  void start() override;
  void onDestroy() override;
  kv::Routine Burst();
  void storeOriginals(kv::SceneObject& ship);
  void sweepSpawnPoints();
  void restore();

  // Set once the originals are stored: a burst that never started restores nothing.
  bool started_ = false;
  bool flamesStored_ = false;
  bool restored_ = false;
  // The movers whose speeds enemyMoveSpeed holds, in the same order.
  kv::FramePoolVector<kv::Ref<TempSourceMover>> sweepers_;
  kv::Ref<CameraShake> shake_;
};

}  // namespace game
