/*
 * Tests just the two outermost children, so parts between them may still be visible when it
 * answers true.
 */
#include "game/common/BothEndsOutOfView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {
namespace {

const kv::Renderer* rendererOf(const kv::Transform& part) {
  return part.object().getComponent<kv::Renderer>();
}

}  // namespace

bool bothEndsOutOfView(const kv::Transform& root) {
  // Without children there is no first or last to ask for, and childCount() - 1 would not be a
  // valid index.
  if (root.childCount() == 0) return false;
  const kv::Renderer* first = rendererOf(*root.child(0));
  const kv::Renderer* last = rendererOf(*root.child(root.childCount() - 1));
  return first && last && !first->isVisible() && !last->isVisible();
}

}  // namespace game
