/*
 * Overwrites a decal's world rotation on every enable, so reused decals lie flat too.
 */
#include "game/stage/DecalRotate.h"

#include "engine/core/SceneObject.h"

namespace game {

void DecalRotate::onEnable() {
  transform().setRotation(kv::eulerToQuat({90.0f, 0.0f, 0.0f}));
}

}  // namespace game
