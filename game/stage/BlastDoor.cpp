/*
 * Puts a blast door away once it has been on screen and left it. Visibility is recorded each
 * frame, while the decision is made by the slower repeating check, so a door that appears and
 * leaves between two checks still counts as seen.
 */
#include "game/stage/BlastDoor.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/stage/BlastDoorParts.h"

namespace game {

void BlastDoor::start() {
  doorLook_ = kv::Ref<kv::Renderer>(BlastDoorParts(object()).doorLook);
  invokeRepeating(&BlastDoor::CheckOffScreen, kCheckPeriod, kCheckPeriod);
}

void BlastDoor::onEnable() {
  // Forgets the previous use; otherwise a reused door still waiting off screen would be put away
  // at the next check.
  seen_ = false;
}

void BlastDoor::update() {
  if (const kv::Renderer* look = doorLook_.get(); look && look->isVisible()) seen_ = true;
}

void BlastDoor::CheckOffScreen() {
  const BlastDoorParts parts(object());
  if (!parts.doorLook || parts.doorLook->isVisible() || !seen_) return;
  object().setActive(false);
  if (parts.door) parts.door->play(BlastDoorParts::kClose);
  if (parts.blocker) parts.blocker->setEnabled(true);
}

}  // namespace game
