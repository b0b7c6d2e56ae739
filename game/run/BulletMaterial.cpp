#include "game/run/BulletMaterial.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "game/common/StoredKeys.h"

namespace game {

void BulletMaterial::describe(kv::FieldList& fields) {
  fields.KV_FIELD(HQMaterial).KV_FIELD(LQMaterial);
}

void BulletMaterial::awake() {
  auto* renderer = getComponent<kv::Renderer>();
  if (!renderer || renderer->materials().empty()) return;
  const bool highQuality = kv::Settings::getInt(keys::GraphicsSetting, 1) == 1;
  renderer->materials()[0] = highQuality ? HQMaterial : LQMaterial;
}

}  // namespace game
