#include "game/guide/DemoMode.h"

#include "engine/core/SceneObject.h"
#include "game/run/PlayerController.h"

namespace game {

void DemoMode::start() {
  DemoModeOn = true;
  moveToPoint = transform().position();
  if (const auto* controller = getComponent<PlayerController>()) b = controller->boundary;
}

void DemoMode::update() {
  transform().setPosition(moveToPoint);
}

void DemoMode::onDestroy() {
  DemoModeOn = false;
}

}  // namespace game
