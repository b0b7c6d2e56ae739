#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class Enemy;

// The health bar over a boss: `fill` shrinks towards the bar's left end as the boss's health
// runs down, so how far a fight has come reads at a glance. A boss sweeping high would carry its
// bar off the top edge and under the pause button, so the bar never rises into the screen's top
// band: it slides down over the boss instead.
class BossHealthBar : public kv::Behaviour {
  KV_BEHAVIOUR(BossHealthBar)
 public:
  kv::Ref<kv::SceneObject> fill;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(fill); }

  // The share of its health the boss has left, in [0, 1].
  static float healthLeft(const Enemy& enemy);

  // The share of the screen's height at its top that the bar stays out of.
  static constexpr float kTopBand = 0.16f;

 private:
  void start() override;
  void lateUpdate() override;
  void keepBelowTopBand();

  kv::Ref<Enemy> enemy_;
  kv::Vec3 fullScale_{1.0f};
  kv::Vec3 fullPosition_{0.0f};
  kv::Vec3 restPosition_{0.0f};
  float fullWidth_ = 0.0f;
};

}  // namespace game
