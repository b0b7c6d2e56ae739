#include "game/scoring/ScoreText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/scoring/TextFlash.h"

namespace game {

void ScoreText::onEnable() {
  flashing_ = startRoutine(TextFlash::run(kv::Ref<kv::TextMesh>(getComponent<kv::TextMesh>())));
}

void ScoreText::onDisable() {
  if (flashing_) stopRoutine(flashing_);
  flashing_ = {};
}

}  // namespace game
