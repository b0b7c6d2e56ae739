/*
 * Gives each missile the world position and rotation of the rocket it is launched from.
 */
#include "game/enemies/ChubbyCatbot.h"

#include "engine/core/SceneObject.h"

namespace game {

void ChubbyCatbot::placeMissile(kv::SceneObject& missile, const kv::Transform& rocket) const {
  missile.transform().setPositionAndRotation(rocket.position(), rocket.rotation());
}

}  // namespace game
