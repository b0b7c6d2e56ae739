/*
 * Shifts the points of the star field on the same object along -x once per frame, after start()
 * has looked up the ship and the field. While either is missing, the stars stay where they are.
 */
#include "game/stage/StarFieldDrift.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/stage/StarField.h"

namespace game {

void StarFieldDrift::start() {
  pc = kv::Ref<PlayerController>(findShipController(world()));
  field_ = kv::Ref<StarField>(getComponent<StarField>());
  if (!field_)
    kv::log::error("StarFieldDrift on \"" + object().name().str() + "\" has no StarField to drift");
}

void StarFieldDrift::lateUpdate() {
  const PlayerController* ship = pc.get();
  StarField* field = field_.get();
  if (!ship || !field) return;
  // With flight speed 10 and the default fraction 0.2, a frame of 0.02 s moves each star 0.04
  // units.
  const float step = ship->flightSpeed * speedFraction * kv::Time::deltaTime();
  for (kv::ParticlePoint& star : field->points) star.position.x -= step;
}

}  // namespace game
