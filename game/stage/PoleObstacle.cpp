#include "game/stage/PoleObstacle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/common/ActivateTree.h"

namespace game {
namespace {

const kv::Renderer* rendererOf(const kv::Transform& part) {
  return part.object().getComponent<kv::Renderer>();
}

}  // namespace

void PoleObstacle::onEnable() {
  activateTree(object());
}

void PoleObstacle::start() {
  invokeRepeating(&PoleObstacle::checkUnseen, kCheckSeconds, kCheckSeconds);
}

void PoleObstacle::checkUnseen() {
  const kv::Transform& pole = transform();
  if (pole.childCount() == 0) return;
  const kv::Renderer* first = rendererOf(*pole.child(0));
  const kv::Renderer* last = rendererOf(*pole.child(pole.childCount() - 1));
  if (first && last && !first->isVisible() && !last->isVisible()) object().setActive(false);
}

}  // namespace game
