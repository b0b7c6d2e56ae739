/*
 * Works the progress out afresh on each call: a half-extent of 40 with the stage at x = -10 gives
 * 20 + 10 = 30.
 */
#include "game/stage/StageProgress.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

std::optional<float> stageProgress(const kv::SceneObject& stage) {
  const auto* renderer = stage.getComponent<kv::Renderer>();
  if (!renderer) return std::nullopt;
  return 0.5f * renderer->bounds().extents.x - stage.transform().position().x;
}

}  // namespace game
