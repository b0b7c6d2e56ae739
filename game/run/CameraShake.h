#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"

namespace kv {
class World;
}

namespace game {

// Shakes a camera around its rest position for `shake` seconds (counted down at
// decreaseFactor per second), then holds it at rest. While time stands still (paused, a
// hit-stop) the camera holds where it is, so a pause changes nothing of what follows.
class CameraShake : public kv::Behaviour {
  KV_BEHAVIOUR(CameraShake)
 public:
  // The object shaken; this behaviour's own when not set.
  kv::Ref<kv::SceneObject> camTransform;
  float shake = 0.0f;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;
  kv::Vec3 originalPos{0.0f};

  static void describe(kv::FieldList& fields);

  // Shakes the scene's "Camera" by `amount` for `seconds`; null when there is no such camera.
  static CameraShake* shakeCamera(kv::World& world, float amount, float seconds);
  // A short jolt of the scene's "Camera" that takes itself away afterwards. A shake already
  // running (a boost's, say) is made stronger rather than joined by a second one, which would
  // take the shaken spot for the camera's rest.
  static void jolt(kv::World& world, float amount, float seconds);
  // Stops at once with the camera back at its rest position; the behaviour itself goes at the
  // end of the frame.
  void stopAtRest();
  // How far the shake has moved the camera from its rest position at the moment.
  kv::Vec3 displacement() const;

 private:
  void awake() override;
  void onEnable() override;
  void update() override;

  // Its own draws: a shake, which runs on under a pause and a hit-stop, must not move the
  // game's sequence and with it what spawns next.
  kv::RandomStream offsets_;
};

}  // namespace game
