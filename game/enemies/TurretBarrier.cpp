/*
 * Switches the barrier's whole object tree on each time the root is enabled.
 */
#include "game/enemies/TurretBarrier.h"

#include "game/common/ActivateTree.h"

namespace game {

void TurretBarrier::onEnable() {
  activateTree(object());
}

}  // namespace game
