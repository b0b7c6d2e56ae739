#include "game/stage/LookAtCam.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void LookAtCam::start() {
  kv::SceneObject* camera = world().find(kCameraName);
  // The game scene names its one camera "Camera": the main camera serves when there is no
  // camera of the player's own.
  if (!camera) {
    if (kv::Camera* main = kv::Camera::main()) camera = &main->object();
  }
  cam = kv::Ref<kv::SceneObject>(camera);
}

void LookAtCam::lateUpdate() {
  const kv::SceneObject* camera = cam.get();
  if (!camera) return;
  const kv::Transform& view = camera->transform();
  transform().setRotation(kv::lookRotation(view.forward(), view.up()));
}

}  // namespace game
