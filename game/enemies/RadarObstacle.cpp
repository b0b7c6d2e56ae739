#include "game/enemies/RadarObstacle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/common/ActivateTree.h"
#include "game/common/BothEndsOutOfView.h"
#include "game/stage/StageColours.h"

namespace game {

void RadarObstacle::describe(kv::FieldList& fields) {
  fields.KV_METHOD(CheckVisible);
}

void RadarObstacle::onEnable() {
  activateTree(object());
  const StageColours* colours = StageColours::OfStage();
  if (!colours) return;
  const kv::Color accent = colours->GetComplimentary();
  renderers_.clear();
  // The parts switch on after their root during an activation, so they are looked at whether or
  // not they are on yet.
  object().getComponentsInChildren(renderers_, true);
  for (kv::Renderer* renderer : renderers_) {
    if (renderer->materials().size() >= 2) renderer->setColor(1, accent);
  }
}

void RadarObstacle::start() {
  invokeRepeating(&RadarObstacle::CheckVisible, 4.0f, 4.0f);
}

void RadarObstacle::CheckVisible() {
  if (bothEndsOutOfView(transform())) object().setActive(false);
}

}  // namespace game
