#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Shakes a camera around its rest position for `shake` seconds (counted down at
// decreaseFactor per second), then holds it at rest.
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

 private:
  void awake() override;
  void onEnable() override;
  void update() override;
};

}  // namespace game
