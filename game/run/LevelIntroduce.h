#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Camera;
}

namespace game {

// Sizes the orthographic game camera so that it shows 24 world units across on a landscape
// screen, whatever its aspect ratio. A screen narrower than 4:3 shows fewer units across (down
// to 14 on a portrait phone), so that the stage fills the screen instead of a thin band across
// its middle; the left edge, where the ship flies, stays where it is. On a desktop the window
// can change shape, so the fit follows it; what others add on top of the fit (a boost zooms out
// by 0.5 and takes it back when it ends) is kept through a refit.
class LevelIntroduce : public kv::Behaviour {
  KV_BEHAVIOUR(LevelIntroduce)
 public:
  static constexpr float kVisibleWidth = 24.0f;
  static constexpr float kMinVisibleWidth = 14.0f;
  // The narrowest aspect ratio that still shows kVisibleWidth across.
  static constexpr float kFullWidthAspect = 4.0f / 3.0f;

  // World units across for a screen of width / height `aspect`.
  static float visibleWidthFor(float aspect);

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
  // The camera's x as the scene placed it, for a screen that shows the full width.
  float fullWidthX_ = 0.0f;
};

}  // namespace game
