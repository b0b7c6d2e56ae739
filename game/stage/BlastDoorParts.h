#pragma once

#include "engine/core/Name.h"

namespace kv {
class Animator;
class BoxCollider;
class Renderer;
class SceneObject;
}  // namespace kv

namespace game {

// The parts of a blast-door object that its door and switch work: the door "BlastDoor" (its
// renderer and animator) and "Doors", whose box collider blocks the lane. Any may be missing.
struct BlastDoorParts {
  static inline const kv::Name kOpen{"open"};
  static inline const kv::Name kClose{"close"};

  explicit BlastDoorParts(const kv::SceneObject& root);

  kv::Renderer* doorLook = nullptr;
  kv::Animator* door = nullptr;
  kv::BoxCollider* blocker = nullptr;
};

}  // namespace game
