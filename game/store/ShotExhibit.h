#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// What the weapon templates' store behaviours share: the same template is a live shot in a run
// and a still exhibit in the store, told apart by whether the ship exists.
namespace game::shot_exhibit {

// The ship (tagged "Player") when the copy is in a run; null in the store.
kv::SceneObject* shipInRun(const kv::World& world);

// Every collider of `shot` (its children included) and every collider of `other` stop seeing
// each other.
void ignoreCollisions(kv::SceneObject& shot, kv::SceneObject& other);

// Removes every T on `root` and its children before it has run: the components of a weapon
// that would fly, fire, sound or expire in the store. The removal takes effect at once for the
// hooks (a component being destroyed is never woken).
template <class T>
void removeAllOf(kv::SceneObject& root) {
  std::vector<T*> found;
  root.getComponentsInChildren(found, true);
  for (T* component : found) root.world().destroy(component);
}

template <class... T>
void removeFromTree(kv::SceneObject& root) {
  (removeAllOf<T>(root), ...);
}

}  // namespace game::shot_exhibit
