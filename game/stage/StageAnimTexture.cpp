/*
 * Looks up the ship's controller once at the start, then turns its flight speed into a texture
 * scroll in each late update.
 */
#include "game/stage/StageAnimTexture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/stage/ScrollTexture.h"

namespace game {

void StageAnimTexture::describe(kv::FieldList& fields) {
  fields.KV_FIELD(materialIndex)
      .KV_FIELD(uvAnimationRate)
      .KV_FIELD(textureName)
      .KV_FIELD(shouldAnim)
      .KV_FIELD(uvOffset)
      .KV_METHOD(ResetOffset);
}

void StageAnimTexture::start() {
  pc = kv::Ref<PlayerController>(findShipController(world()));
}

void StageAnimTexture::lateUpdate() {
  if (!shouldAnim) return;
  const float speed = pc ? pc->flightSpeed : 0.0f;
  // Replaces whatever rate was set in the fields: a speed of 35 gives -5 a second, and no ship
  // gives 0.
  uvAnimationRate = {-speed / 7.0f, 0.0f};
  scrollTexture(object(), materialIndex, textureName, uvAnimationRate, uvOffset);
}

}  // namespace game
