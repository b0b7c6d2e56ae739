#include "game/stage/StageTint.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/stage/StageColours.h"

namespace game {

void StageTint::start() {
  stage_ = kv::Ref<StageColours>(StageColours::OfStage());
}

kv::Color StageTint::tintOf(const kv::Color& stageColour) const {
  const kv::Vec3 rgb(stageColour);
  const float grey = glm::dot(rgb, kv::Vec3(0.299f, 0.587f, 0.114f));
  return {glm::mix(kv::Vec3(grey), rgb, saturation) * brightness, 1.0f};
}

// The colour changes while the stage is out of view, between two sections; polling it costs
// one comparison a frame and needs nothing of the stage.
void StageTint::lateUpdate() {
  const StageColours* stage = stage_.get();
  if (!stage || stage->CurrentColour == shownFor_) return;
  auto* renderer = getComponent<kv::Renderer>();
  if (!renderer || materialIndex >= static_cast<int>(renderer->materials().size())) return;
  kv::Color tint = tintOf(stage->CurrentColour);
  tint.a = renderer->color(materialIndex).a;
  renderer->setColor(materialIndex, tint);
  shownFor_ = stage->CurrentColour;
}

}  // namespace game
