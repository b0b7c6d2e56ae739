/*
 * Hands its four fields to scrollTexture() on every late update.
 */
#include "game/stage/TankTrackTextureAnim.h"

#include "game/stage/ScrollTexture.h"

namespace game {

void TankTrackTextureAnim::lateUpdate() {
  scrollTexture(object(), materialIndex, textureName, uvAnimationRate, uvOffset);
}

}  // namespace game
