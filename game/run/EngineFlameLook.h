#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/math/Math.h"

namespace kv {
class ParticleSystem;
}

namespace game {

// How an engine flame streams while a boost or the speed burst blows it up. The blazing flame's
// particles are large and live long, so at the flame's own rate and speed they would pile up
// behind the ship into one white glare; blazing, they come out fewer and much faster and fade
// from a hot core to a coloured tip, so the flame trails out long and tapered. The flame's own
// rate, speed and colours are kept while it blazes and given back when it settles.
class EngineFlameLook : public kv::Behaviour {
  KV_BEHAVIOUR(EngineFlameLook)
 public:
  float blazingRate = 24.0f;
  float blazingStartSpeed = 14.0f;
  // Multiplies the flame material's colour, so each engine keeps its own hue.
  kv::FramePoolVector<kv::Color> blazingColorOverLifetime;

  static void describe(kv::FieldList& fields);

  // Switches `flame` (the particle system on this object) to the blazing look; a flame that
  // already blazes keeps what it held before.
  void blaze(kv::ParticleSystem& flame);
  // Gives `flame` back the look it had before it blazed; nothing when it does not blaze.
  void settle(kv::ParticleSystem& flame);
  bool isBlazing() const { return blazing_; }

 private:
  bool blazing_ = false;
  float ownRate_ = 0.0f;
  float ownStartSpeed_ = 0.0f;
  kv::FramePoolVector<kv::Color> ownColours_;
};

}  // namespace game
