#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Renderer;
}

namespace game {

// Root of a radar hazard: every use starts with all its parts back and their accent material
// (the second one) in one of the stage's accent colours; the hazard retires to its pool once
// both its first and its last part are off screen at one of its four-second checks.
class RadarObstacle : public kv::Behaviour {
  KV_BEHAVIOUR(RadarObstacle)
 public:
  static void describe(kv::FieldList& fields);

  void CheckVisible();

 private:
  void onEnable() override;
  void start() override;

  std::vector<kv::Renderer*> renderers_;
};

}  // namespace game
