#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

// Shows a weapon exhibit at work: while its copy is the one on show on the carousel, it fires
// copies of the same weapon template from the exhibit, which fly a short way along the
// exhibit's heading and vanish. The shots are the run's templates, stilled by their store
// behaviours, so this behaviour flies them itself.
class ExhibitVolley : public kv::Behaviour {
  KV_BEHAVIOUR(ExhibitVolley)
 public:
  static constexpr int kMaxShots = 6;

  kv::Ref<kv::SceneObject> shot;
  float reloadSeconds = 0.45f;
  // In the exhibit's own units: a larger exhibit's shots fly as much faster.
  float speed = 2.5f;
  float lifetimeSeconds = 0.6f;
  // Fires only within this distance of the carousel's resting point (x).
  float onShowDistance = 0.6f;
  float restingX = 0.0f;

  static void describe(kv::FieldList& fields);

 private:
  struct Flight {
    kv::Ref<kv::SceneObject> copy;
    float age = 0.0f;
  };

  void update() override;
  void onDestroy() override;
  void fire();

  std::array<Flight, kMaxShots> flights_{};
  float sinceFired_ = 0.0f;
};

}  // namespace game
