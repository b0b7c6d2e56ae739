#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The root of the coin festival's field. The field stands still in front of the ship for as
// long as the festival lasts (its coins refilling themselves), then scrolls away to the left
// with the next stage section as it slides in, and is destroyed once it is well off screen.
class CoinFestivalField : public kv::Behaviour {
  KV_BEHAVIOUR(CoinFestivalField)
 public:
  // Run distance the field stays in place: the length of the festival.
  float festivalLength = 0.65f;
  // How far the field scrolls away before it is destroyed.
  float clearDistance = 40.0f;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void update() override;

  float distanceAtStart_ = 0.0f;
  float scrolled_ = 0.0f;
};

}  // namespace game
