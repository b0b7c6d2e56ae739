/*
 * Tests on a repeating timer, not on each frame, whether a wall piece can be switched off.
 */
#include "game/stage/WallDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

void WallDestroy::start() {
  invokeRepeating(&WallDestroy::checkPassed, kCheckSeconds, kCheckSeconds);
}

void WallDestroy::checkPassed() {
  if (transform().position().x > kBehindShipX || transform().childCount() == 0) return;
  const auto* renderer = transform().child(0)->object().getComponent<kv::Renderer>();
  // A first child without a Renderer leaves the piece on.
  if (renderer && !renderer->isVisible()) object().setActive(false);
}

}  // namespace game
