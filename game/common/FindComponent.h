#pragma once

#include <cstddef>

#include "engine/core/Name.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

// The `T` on the active scene object named `objectName`, looked up afresh at every call; null
// when there is no such object or it has no `T`.
template <class T>
T* findComponent(const kv::World& world, kv::Name objectName) {
  kv::SceneObject* holder = world.find(objectName);
  return holder ? holder->getComponent<T>() : nullptr;
}

// The first `T` on `object` that is not on its way out. A destroyed component is still found by
// getComponent until the end of the frame; an object handed out for a new use in that frame
// must not count on it.
template <class T>
T* keptComponent(const kv::SceneObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* match = dynamic_cast<T*>(object.componentAt(i));
    if (match && !match->isDestroying()) return match;
  }
  return nullptr;
}

}  // namespace game
