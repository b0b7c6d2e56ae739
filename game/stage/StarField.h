#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// A ball of stars around its object, drawn by the particle system on the same object. Stars
// near the centre are faint and small; as the centre moves on, a star left outside the ball
// comes back on its far surface, so the field streams past without end.
class StarField : public kv::Behaviour {
  KV_BEHAVIOUR(StarField)
 public:
  kv::Ref<kv::SceneObject> thisTransform;
  kv::FramePoolVector<kv::ParticlePoint> points;
  int starsMax = 100;
  float starSize = 1.0f;
  float starDistance = 10.0f;
  float starClipDistance = 1.0f;
  float starDistanceSqr = 0.0f;
  float starClipDistanceSqr = 0.0f;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(starsMax).KV_FIELD(starSize).KV_FIELD(starDistance).KV_FIELD(starClipDistance);
  }

  // One frame's work on the stars around `centre` (the stars are made on the first call).
  void updateStars(const kv::Vec3& centre);

 private:
  void start() override;
  void update() override;

  void createStars(const kv::Vec3& centre);

  // The stars' own draws: how many the backdrop has and how they come back must not move the
  // run's sequence, and with it what spawns.
  kv::RandomStream placings_;
};

}  // namespace game
