/*
 * Holds the field until the run distance since its start reaches festivalLength, then moves it
 * left by the ship's speed times the frame time.
 */
#include "game/stage/CoinFestivalField.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"

namespace game {

void CoinFestivalField::describe(kv::FieldList& fields) {
  fields.KV_FIELD(festivalLength).KV_FIELD(clearDistance);
}

void CoinFestivalField::start() {
  distanceAtStart_ = PlayerController::totalDistanceTravelled;
}

void CoinFestivalField::update() {
  if (PlayerController::totalDistanceTravelled - distanceAtStart_ < festivalLength) return;
  const PlayerController* controller = findShipController(world());
  // Without a ship the field still leaves, at 9 units per second: 40 units take about 4.4 seconds.
  const float speed = controller ? controller->flightSpeed : 9.0f;
  const float step = speed * kv::Time::deltaTime();
  transform().translate({-step, 0.0f, 0.0f});
  scrolled_ += step;
  if (scrolled_ >= clearDistance) world().destroy(&object());
}

}  // namespace game
