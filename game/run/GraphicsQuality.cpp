/*
 * Reads the stored setting afresh at each call; a value other than 1 turns the glow off.
 */
#include "game/run/GraphicsQuality.h"

#include "engine/render/GlowEffect.h"
#include "engine/storage/Settings.h"
#include "game/common/FindComponent.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"

namespace game {

bool highQualityGraphics() {
  return kv::Settings::getInt(keys::GraphicsSetting, 1) == 1;
}

void applyGraphicsQuality(const kv::World& world) {
  // A scene without that camera or its glow is left alone.
  if (auto* glow = findComponent<kv::GlowEffect>(world, names::Camera)) {
    glow->setEnabled(highQualityGraphics());
  }
}

}  // namespace game
