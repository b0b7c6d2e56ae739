/*
 * Watches the level runtime each frame and turns two moments of a stage section, its arrival and a
 * set share of its distance, into powerup offers. The two flags make each moment count once per
 * section.
 */
#include "game/run/SectionPowerups.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"

namespace game {

void SectionPowerups::update() {
  if (!runtime_)
    runtime_ = kv::Ref<LevelRuntime>(findComponent<LevelRuntime>(world(), names::EventSystem));
  LevelRuntime* runtime = runtime_.get();
  if (!runtime) return;
  const bool inPlace = runtime->stageInPlace;
  // Only the frame in which the flag turns true is an arrival; it also re-arms the second offer.
  if (inPlace && !sectionInPlace_) {
    secondOffered_ = false;
    offer(*runtime);
  }
  sectionInPlace_ = inPlace;
  const PlayerController* ship = runtime->pc.get();
  if (!inPlace || secondOffered_ || !ship || secondOfferAt <= 0.0f || secondOfferAt > 1.0f) return;
  if (ship->sectorDistanceTravelled >= secondOfferAt * runtime->newSectorDistance) {
    // Marked before the offer, so one that offer() turns down is not retried later in the section.
    secondOffered_ = true;
    offer(*runtime);
  }
}

void SectionPowerups::offer(LevelRuntime& runtime) {
  if (world().find(names::GuideScreen)) return;
  const PlayerController* ship = runtime.pc.get();
  if (!ship || ship->isDying || ship->isDead) return;
  runtime.RandomSpawnPowerup();
}

}  // namespace game
