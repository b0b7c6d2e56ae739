#include "game/common/ActivateTree.h"

#include "engine/core/SceneObject.h"

namespace game {

void activateTree(kv::SceneObject& root) {
  root.setActive(true);
  // By index: a part's enable handling may change the hierarchy under us.
  const kv::Transform& node = root.transform();
  for (std::size_t i = 0; i < node.childCount(); ++i) activateTree(node.child(i)->object());
}

}  // namespace game
