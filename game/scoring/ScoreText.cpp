#include "game/scoring/ScoreText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/common/ColourFlash.h"

namespace game {

void ScoreText::onEnable() {
  flashing_ = startRoutine(ColourFlash::text(kv::Ref<kv::TextMesh>(getComponent<kv::TextMesh>())));
}

void ScoreText::onDisable() {
  if (flashing_) stopRoutine(flashing_);
  flashing_ = {};
}

}  // namespace game
