#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class LevelRuntime;

// Offers a random powerup (LevelRuntime::RandomSpawnPowerup) each time a stage section has slid
// into place and again once the ship has flown `secondOfferAt` of that section, so pickups come
// at the pace of the stage rather than only from the enemies' rare drops. Nothing is offered
// while the guide is on or the ship is going down.
class SectionPowerups : public kv::Behaviour {
  KV_BEHAVIOUR(SectionPowerups)
 public:
  // Share of the section's distance after which the second offer comes; 0 or above 1: none.
  float secondOfferAt = 0.5f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(secondOfferAt); }

 private:
  void update() override;
  void offer(LevelRuntime& runtime);

  kv::Ref<LevelRuntime> runtime_;
  bool sectionInPlace_ = false;
  bool secondOffered_ = false;
};

}  // namespace game
