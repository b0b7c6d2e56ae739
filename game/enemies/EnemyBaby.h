#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

// Marks a member of a baby formation: it dies from any hit, scores little and drops nothing.
// While marked it wears the babies' own colour, so a swarm of them reads apart from the grown
// enemies it borrows its models from. The marker lasts one use; it removes itself (and the
// colour) when the enemy is switched off, so the pooled copy is an ordinary enemy next time.
class EnemyBaby : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyBaby)
 public:
  static constexpr kv::Color kFamily{0.42f, 0.62f, 0.08f, 1.0f};

 private:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
