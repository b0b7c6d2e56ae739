/*
 * Enabling switches the hazard's whole tree on; a repeating timer then tests one child's renderer
 * and deactivates the root.
 */
#include "game/enemies/RailTurret.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/common/ActivateTree.h"

namespace game {

void RailTurret::describe(kv::FieldList& fields) {
  fields.KV_METHOD(CheckVisible);
}

void RailTurret::onEnable() {
  activateTree(object());
}

void RailTurret::start() {
  invokeRepeating(&RailTurret::CheckVisible, 4.0f, 4.0f);
}

void RailTurret::CheckVisible() {
  const kv::Transform* turret = transform().find("WallTurret/RailTurret");
  const auto* renderer = turret ? turret->object().getComponent<kv::Renderer>() : nullptr;
  // Without the child or its renderer there is nothing to judge by, so the hazard stays on.
  if (renderer && !renderer->isVisible()) object().setActive(false);
}

}  // namespace game
