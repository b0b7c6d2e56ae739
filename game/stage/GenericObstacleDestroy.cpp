/*
 * Switches a placed object off by three routes: a repeating check, the view callback and an
 * explicit call.
 */
#include "game/stage/GenericObstacleDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

void GenericObstacleDestroy::start() {
  invokeRepeating(&GenericObstacleDestroy::checkUnseen, kCheckSeconds, kCheckSeconds);
}

void GenericObstacleDestroy::checkUnseen() {
  const auto* renderer = getComponent<kv::Renderer>();
  // An object with no renderer of its own is left on, since its visibility cannot be judged.
  if (renderer && !renderer->isVisible()) object().setActive(false);
}

void GenericObstacleDestroy::onDisable() {
  cancelInvoke(&GenericObstacleDestroy::checkUnseen);
}

void GenericObstacleDestroy::onBecameInvisible() {
  object().setActive(false);
}

void GenericObstacleDestroy::Destroy() {
  object().setActive(false);
}

}  // namespace game
