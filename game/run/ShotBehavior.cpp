/*
 * Moves the shot by speed times frame time: 0.6 units in 0.02 seconds.
 */
#include "game/run/ShotBehavior.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void ShotBehavior::update() {
  transform().translate(transform().right() * (kSpeed * kv::Time::deltaTime()));
}

}  // namespace game
