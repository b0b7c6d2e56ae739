#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Camera;
}

namespace game {

// Sizes the orthographic game camera so that it always shows 24 world units across, whatever
// the screen's aspect ratio. On a desktop the window can change shape, so the size follows it;
// what others add on top of the fit (a boost zooms out by 0.5 and takes it back when it ends)
// is kept through a refit.
class LevelIntroduce : public kv::Behaviour {
  KV_BEHAVIOUR(LevelIntroduce)
 public:
  static constexpr float kVisibleWidth = 24.0f;

  kv::Ref<kv::Camera> cam;

  static void describe(kv::FieldList& fields);
  void UpdateOrthographicCameraSize(float size);

 private:
  void awake() override;
  void update() override;
  void fitToScreen();

  float fittedAspect_ = 0.0f;
  // The size the last fit gave the camera; none before the first.
  float fittedSize_ = 0.0f;
  bool fitted_ = false;
};

}  // namespace game
