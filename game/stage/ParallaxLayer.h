#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;
class StageAnimTexture;

// A backdrop layer (a sky, a ridge on the horizon, a planet) that drifts towards -x at
// `speedFraction` of the ship's flight speed: the slower a layer passes, the further away it
// reads. Its art repeats every `wrapLength` along x, so once it has drifted a whole repeat it
// steps back by exactly one, which shows the same picture: it scrolls for ever without a seam
// and without its position growing. A layer that belongs to the stage drifts only while the
// stage's ground scrolls; while the stage itself slides in or out, the layer rides on it.
class ParallaxLayer : public kv::Behaviour {
  KV_BEHAVIOUR(ParallaxLayer)
 public:
  float speedFraction = 0.1f;
  float wrapLength = 10.0f;
  // How far the layer has drifted from where the scene put it, less whole repeats.
  float drift = 0.0f;
  kv::Ref<PlayerController> pc;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(speedFraction).atLeast(0).KV_FIELD(wrapLength).atLeast(0.01);
  }

 private:
  void start() override;
  void lateUpdate() override;

  float homeX_ = 0.0f;
  kv::Ref<StageAnimTexture> stageGround_;
};

}  // namespace game
