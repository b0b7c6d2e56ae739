/*
 * Fits the camera's orthographic size and x to the window's shape. awake() makes the first fit and
 * update() another when the aspect ratio changes. The last fitted size and the scene's own x are
 * remembered, so that refits do not add up.
 */
#include "game/run/LevelIntroduce.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/common/Tags.h"

namespace game {

void LevelIntroduce::describe(kv::FieldList& fields) {
  fields.KV_FIELD(cam);
}

void LevelIntroduce::awake() {
  if (kv::SceneObject* camera = world().find(names::Camera)) {
    cam = kv::Ref<kv::Camera>(camera->getComponent<kv::Camera>());
  }
  fitToScreen();
}

void LevelIntroduce::update() {
  const float aspect = static_cast<float>(kv::Screen::width()) /
                       static_cast<float>(std::max(kv::Screen::height(), 1));
  if (aspect != fittedAspect_) fitToScreen();
}

float LevelIntroduce::visibleWidthFor(float aspect) {
  // An aspect of 1 gives 24 * 1 / (4/3) = 18 units; 0.5 would give 9 and is raised to 14; 2 would
  // give 36 and is held at 24.
  return std::clamp(kVisibleWidth * aspect / kFullWidthAspect, kMinVisibleWidth, kVisibleWidth);
}

void LevelIntroduce::fitToScreen() {
  const float width = static_cast<float>(std::max(kv::Screen::width(), 1));
  const float height = static_cast<float>(kv::Screen::height());
  fittedAspect_ = width / std::max(height, 1.0f);
  const float across = visibleWidthFor(fittedAspect_);
  // The orthographic size is half the visible height: 1600 by 900 gives 900 * 24 / 1600 * 0.5 =
  // 6.75.
  const float size = height * across / width * 0.5f;
  kv::Camera* camera = cam.get();
  if (camera && !fitted_) fullWidthX_ = camera->transform().localPosition().x;
  // If the camera stands at 7.25 after a fit of 6.75, the extra 0.5 is carried over to the new
  // size.
  const float onTop = fitted_ && camera ? camera->orthographicSize - fittedSize_ : 0.0f;
  fittedSize_ = size;
  fitted_ = true;
  UpdateOrthographicCameraSize(size + onTop);
  if (camera) {
    // The camera looks along the stage's depth, so its x is the middle of what it shows across.
    kv::Vec3 at = camera->transform().localPosition();
    // Showing 18 units moves the centre left by 3: the left edge was 12 left of the old centre and
    // is 9 left of the new one, the same place.
    at.x = fullWidthX_ - (kVisibleWidth - across) * 0.5f;
    camera->transform().setLocalPosition(at);
  }
}

void LevelIntroduce::UpdateOrthographicCameraSize(float size) {
  if (kv::Camera* camera = cam.get()) camera->orthographicSize = size;
}

}  // namespace game
