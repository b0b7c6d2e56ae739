#include "game/run/HitFeedback.h"

#include <cmath>
#include <numbers>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/common/Tags.h"
#include "game/run/HitCauseHighlight.h"
#include "game/run/HitFlash.h"
#include "game/run/HitStop.h"

namespace game {
namespace {

constexpr float kMarkerPulsesPerSecond = 3.0f;
constexpr float kMarkerPulse = 0.18f;

// The tag that makes `object` (or what it is a part of) harmful to the ship: whatever destroys
// the ship at contact, or what stands in its way.
enum class Harm { None, Strike, Push };

Harm harmOf(const kv::SceneObject& object) {
  for (const kv::Transform* t = &object.transform(); t; t = t->parent()) {
    const kv::SceneObject& part = t->object();
    if (part.compareTag(tags::Enemy) || part.compareTag(tags::EnemyShot)) return Harm::Strike;
    if (part.compareTag(tags::Obstacle) || part.compareTag(tags::Pole) ||
        part.compareTag(tags::Wall)) {
      return Harm::Push;
    }
  }
  return Harm::None;
}

}  // namespace

void HitFeedback::onCollisionEnter(const kv::Collision& collision) {
  remember(collision);
}

void HitFeedback::onCollisionStay(const kv::Collision& collision) {
  remember(collision);
}

void HitFeedback::remember(const kv::Collision& collision) {
  // Until the cause is picked: the contact that dooms the ship may be heard after the hit.
  if ((doomed_ && !causeToMark_) || !collision.object) return;
  Touch* kept = nullptr;
  switch (harmOf(*collision.object)) {
    case Harm::Strike:
      kept = &strike_;
      break;
    case Harm::Push:
      kept = &push_;
      break;
    case Harm::None:
      return;
  }
  *kept = {kv::Ref<kv::SceneObject>(collision.object), collision.point, kv::Time::unscaledTime()};
}

void HitFeedback::update() {
  if (causeToMark_) markCause();
  pulseMarker();
}

const HitFeedback::Touch* HitFeedback::cause() const {
  const double now = kv::Time::unscaledTime();
  if (strike_.object && now - strike_.at <= kStrikeWindowSeconds) return &strike_;
  if (push_.object && now - push_.at <= kPushWindowSeconds) return &push_;
  return nullptr;
}

void HitFeedback::shipDoomed() {
  if (doomed_) return;
  doomed_ = true;
  causeToMark_ = true;
  doomedAt_ = kv::Time::unscaledTime();
  HitStop::freeze(object());
  HitFlash::show(world());
}

void HitFeedback::runGoesOn() {
  if (doomed_) clear();
}

void HitFeedback::markCause() {
  causeToMark_ = false;
  kv::World& w = world();
  const Touch* touch = cause();
  if (!touch) return;  // out of sight, with nothing touching it
  // A shot or an enemy is small: the ring goes round it. A wall is long: the ring marks where
  // the ship met it.
  kv::Vec3 ringAt = touch->point;
  if (kv::SceneObject* culprit = touch->object.get()) {
    if (touch == &strike_) ringAt = culprit->transform().position();
    highlight_ = kv::Ref<HitCauseHighlight>(HitCauseHighlight::mark(*culprit));
    kv::log::debug("The ship was destroyed by " +
                   culprit->transform().root()->object().name().str());
  }
  if (const kv::SceneObject* look = kv::Resources::current().loadTemplate(kMarkerTemplate)) {
    kv::SceneObject* marker = w.instantiate(*look, ringAt, kv::kIdentityRotation);
    marker->setName(kMarkerName);
    marker_ = kv::Ref<kv::SceneObject>(marker);
  }
}

void HitFeedback::pulseMarker() {
  kv::SceneObject* marker = marker_.get();
  if (!marker) return;
  const double since = kv::Time::unscaledTime() - doomedAt_;
  const auto phase = static_cast<float>(since * kMarkerPulsesPerSecond * 2.0 * std::numbers::pi);
  marker->transform().setLocalScale(kv::Vec3(1.0f + kMarkerPulse * std::sin(phase)));
}

void HitFeedback::clear() {
  doomed_ = false;
  causeToMark_ = false;
  strike_ = {};
  push_ = {};
  if (HitCauseHighlight* shown = highlight_.get()) shown->release();
  highlight_ = {};
  if (kv::SceneObject* marker = marker_.get()) world().destroy(marker);
  marker_ = {};
}

void HitFeedback::onDisable() {
  if (doomed_) clear();
}

}  // namespace game
