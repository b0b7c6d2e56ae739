/*
 * Looks the two named children up under the root when constructed. A missing child or component
 * leaves its pointer null, so users of these parts test each one first.
 */
#include "game/stage/BlastDoorParts.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"

namespace game {

BlastDoorParts::BlastDoorParts(const kv::SceneObject& root) {
  if (const kv::Transform* found = root.transform().find("BlastDoor")) {
    doorLook = found->object().getComponent<kv::Renderer>();
    door = found->object().getComponent<kv::Animator>();
  }
  if (const kv::Transform* found = root.transform().find("Doors")) {
    blocker = found->object().getComponent<kv::BoxCollider>();
  }
}

}  // namespace game
