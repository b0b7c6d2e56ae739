#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A billboard: every frame it turns to face the same way as the camera, so flat prompts and
// bars read square-on whatever carries them.
class LookAtCam : public kv::Behaviour {
  KV_BEHAVIOUR(LookAtCam)
 public:
  static constexpr const char* kCameraName = "PlayerCamera";

  kv::Ref<kv::SceneObject> cam;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(cam); }

 private:
  void start() override;
  void lateUpdate() override;
};

}  // namespace game
