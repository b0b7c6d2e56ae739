#include "game/stage/StageAnimTexture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"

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
  uvAnimationRate = {-speed / 7.0f, 0.0f};
  uvOffset += uvAnimationRate * kv::Time::deltaTime();
  if (auto* renderer = getComponent<kv::Renderer>(); renderer && renderer->enabled()) {
    renderer->setTextureOffset(materialIndex, textureName, uvOffset);
  }
}

}  // namespace game
