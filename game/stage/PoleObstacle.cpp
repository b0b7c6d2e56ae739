/*
 * Brings the pole's whole tree back on each enable, and switches the root off when a repeating
 * check finds both ends unseen.
 */
#include "game/stage/PoleObstacle.h"

#include "engine/core/SceneObject.h"
#include "game/common/ActivateTree.h"
#include "game/common/BothEndsOutOfView.h"

namespace game {

void PoleObstacle::onEnable() {
  activateTree(object());
}

void PoleObstacle::start() {
  invokeRepeating(&PoleObstacle::checkUnseen, kCheckSeconds, kCheckSeconds);
}

void PoleObstacle::checkUnseen() {
  if (bothEndsOutOfView(transform())) object().setActive(false);
}

}  // namespace game
