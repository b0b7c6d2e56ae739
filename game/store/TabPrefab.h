#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace game {

// The 3D model on a store tab: it turns to show its best side while its tab is the open one.
class TabPrefab : public kv::Behaviour {
  KV_BEHAVIOUR(TabPrefab)
 public:
  static constexpr float kTurnSeconds = 0.5f;

  // World Euler angles, degrees.
  kv::Vec3 inactiveRotation{0.0f};
  kv::Vec3 activeRotation{0.0f};

  static void describe(kv::FieldList& fields);

  void RotateToActive();
  void RotateToInactive();

 private:
  void turnTo(const kv::Vec3& eulerDegrees);

  kv::TweenId turn_{};
};

}  // namespace game
