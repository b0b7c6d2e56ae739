/*
 * Overwrites the object's world position and rotation each frame, cancelling whatever it inherits
 * from its parent; without a parent it stays put.
 */
#include "game/effects/GroundShadow.h"

#include "engine/core/SceneObject.h"

namespace game {

void GroundShadow::lateUpdate() {
  kv::Transform& shadow = transform();
  const kv::Transform* parent = shadow.parent();
  if (!parent) return;
  const kv::Vec3 over = parent->position();
  shadow.setPositionAndRotation({over.x, groundHeight, over.z}, kv::kIdentityRotation);
}

}  // namespace game
