#pragma once

#include "engine/core/Name.h"

namespace kv {
class Component;
class SceneObject;
struct ComponentType;
}  // namespace kv

namespace game {

// The game's behaviours by their class names, for code that picks a behaviour from data: the
// powerup pickup adds the behaviour its template names. Built on the engine's type registry
// from the behaviour types registered when the program starts.
class ComponentHelper {
 public:
  // Enters every registered behaviour type under its name (the first of two equal names wins);
  // does nothing once built.
  static void Init();
  // The behaviour type called `name`; null for an empty or unknown name.
  static const kv::ComponentType* GetComponentTypeByName(kv::Name name);
  // Adds the behaviour called `name` to `go` and returns it; null for an unknown name. A null
  // `go` is a caller's mistake: std::invalid_argument naming "go".
  static kv::Component* AddComponent(kv::SceneObject* go, kv::Name name);

  // Forgets the map, as a freshly started process has none.
  static void resetStatics();
};

}  // namespace game
