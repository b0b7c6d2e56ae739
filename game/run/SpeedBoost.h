#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace kv {
class AudioSource;
}

namespace game {

class CameraShake;

// A running boost. Adding it to the ship starts the boost: the ship flies at its engine's
// multiple of its speed, cannot be hurt and rams enemies within 2 units, a shield surrounds it
// and collects coins, it flashes, its flames grow, the camera zooms out and shakes, and enemies
// spawn faster. Destroying it ends the boost and puts every one of those back as it found it.
class SpeedBoost : public kv::Behaviour {
  KV_BEHAVIOUR(SpeedBoost)
 public:
  static constexpr const char* kStartSound = "Sounds/boost-start";
  static constexpr const char* kEndSound = "Sounds/boost-end";

  float startFlightSpeed = 0.0f;
  kv::render::MaterialList originalMaterials;
  std::vector<kv::Color> originalColors;
  kv::Ref<kv::SceneObject> shield;
  kv::Ref<kv::SceneObject> player;
  float originalMinEngineSize = 0.0f;
  float originalMaxEngineSize = 0.0f;
  float originalMinEnergy = 0.0f;
  float originalMaxEnergy = 0.0f;
  float originalSpawnTime = 0.0f;

  static void describe(kv::FieldList& fields);

  // The end steps; run when the behaviour is destroyed.
  void StopSpeedPowerup();
  // Whether the boost has started and holds what it changed (the speed, the spawn interval, the
  // flames) to put back; one that has not restores nothing.
  bool isBoosting() const { return boosting_; }
  void EnableInvincibility();
  void DisableInvincibility();
  kv::Routine InvincibleFlash();

 private:
  void start() override;
  void update() override;
  void onDestroy() override;

  // Set once the start steps have run: a boost that never started restores nothing.
  bool boosting_ = false;
  kv::RoutineHandle flash_;
  kv::Ref<kv::AudioSource> sound_;
  kv::Ref<CameraShake> shake_;
};

}  // namespace game
