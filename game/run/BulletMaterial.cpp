/*
 * Replaces the renderer's first material once, on awake, so existing shots don't follow a later
 * change of the setting.
 */
#include "game/run/BulletMaterial.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/run/GraphicsQuality.h"

namespace game {

void BulletMaterial::describe(kv::FieldList& fields) {
  fields.KV_FIELD(HQMaterial).KV_FIELD(LQMaterial);
}

void BulletMaterial::awake() {
  auto* renderer = getComponent<kv::Renderer>();
  // Slot 0 must exist before it is overwritten.
  if (!renderer || renderer->materials().empty()) return;
  renderer->materials()[0] = highQualityGraphics() ? HQMaterial : LQMaterial;
}

}  // namespace game
