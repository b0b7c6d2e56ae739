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

void LevelIntroduce::fitToScreen() {
  const float width = static_cast<float>(std::max(kv::Screen::width(), 1));
  const float height = static_cast<float>(kv::Screen::height());
  fittedAspect_ = width / std::max(height, 1.0f);
  const float size = height * kVisibleWidth / width * 0.5f;
  const kv::Camera* camera = cam.get();
  const float onTop = fitted_ && camera ? camera->orthographicSize - fittedSize_ : 0.0f;
  fittedSize_ = size;
  fitted_ = true;
  UpdateOrthographicCameraSize(size + onTop);
}

void LevelIntroduce::UpdateOrthographicCameraSize(float size) {
  if (kv::Camera* camera = cam.get()) camera->orthographicSize = size;
}

}  // namespace game
