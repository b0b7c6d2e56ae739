/*
 * Returns the wall's z to 0 on enable and every frame, leaving x and y alone.
 */
#include "game/stage/DoubleWall.h"

#include "engine/core/SceneObject.h"

namespace game {

void DoubleWall::centre() {
  kv::Vec3 at = transform().position();
  if (at.z == 0.0f) return;
  at.z = 0.0f;
  transform().setPosition(at);
}

}  // namespace game
