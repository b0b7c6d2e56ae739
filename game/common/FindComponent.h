#pragma once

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

}  // namespace game
