/*
 * Turns a tab's model to one of its two set rotations, with one tween running at a time.
 */
#include "game/store/TabPrefab.h"

#include "engine/core/SceneObject.h"

namespace game {

void TabPrefab::describe(kv::FieldList& fields) {
  fields.KV_FIELD(inactiveRotation).KV_FIELD(activeRotation);
}

void TabPrefab::RotateToActive() {
  turnTo(activeRotation);
}

void TabPrefab::RotateToInactive() {
  turnTo(inactiveRotation);
}

void TabPrefab::turnTo(const kv::Vec3& eulerDegrees) {
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  // A tab chosen again mid-turn turns from wherever it is now.
  tweens.cancel(turn_);
  const kv::Quat from = transform().rotation();
  const kv::Quat to = kv::eulerToQuat(eulerDegrees);
  kv::Transform* model = &transform();
  // The id is kept so that the next call can cancel this turn; two turns running together would
  // both set the rotation.
  turn_ = tweens
              .value(&object(), 0.0f, 1.0f, kTurnSeconds,
                     [model, from, to](float t) { model->setRotation(kv::slerp(from, to, t)); })
              .ease(kv::Ease::OutExpo)
              .id();
}

}  // namespace game
