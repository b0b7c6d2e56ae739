/*
 * Runs a chest through its phases: open and close choose the phase, update advances the time
 * within it and works out how far the lid is open, and pose writes that one fraction to the lid,
 * contents and glow. The rattle is separate, as it moves the chest's own transform and settle has
 * to undo it. Poses are built from rest values recorded in awake, so nothing accumulates from
 * frame to frame.
 */
#include "engine/anim/ChestAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"

namespace kv {
namespace {

constexpr float kTwoPi = 6.28318530718f;
// The rattle before opening: a roll that dies away and a few small hops.
constexpr float kRattleDegrees = 5.0f;
// With the default 0.4 seconds of rattling this gives 0.4 * 9 = 3.6 shakes.
constexpr float kRattleShakesPerSecond = 9.0f;
constexpr float kRattleHop = 0.06f;
// The contents start rising once the lid is this far open.
constexpr float kContentsStart = 0.25f;
// The open glow breathes by this much, this often.
constexpr float kGlowBreath = 0.06f;
constexpr float kGlowBreathSeconds = 1.6f;

// Progress through a phase, from 0 to 1: 0.1 of 0.4 seconds is 0.25. A duration of 0 or less
// counts as finished, which also avoids dividing by zero.
float fractionOf(float elapsed, float seconds) {
  return seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void ChestAnimation::describe(FieldList& fields) {
  fields.KV_FIELD(lid)
      .KV_FIELD(contents)
      .KV_FIELD(glow)
      .KV_FIELD(openAngle)
      .KV_FIELD(rattleSeconds)
      .KV_FIELD(openSeconds)
      .KV_FIELD(closeSeconds)
      .KV_FIELD(contentsRise)
      .KV_FIELD(contentsStartScale)
      .KV_METHOD(open)
      .KV_METHOD(close);
}

// Records the rest pose before the first pose call overwrites it; the flag must be set in between,
// or pose would return early. That call also hides contents and glow if the chest is closed.
void ChestAnimation::awake() {
  if (SceneObject* l = lid.get()) lidRest_ = l->transform().localRotation();
  if (SceneObject* c = contents.get()) {
    contentsRest_ = c->transform().localPosition();
    contentsScale_ = c->transform().localScale();
  }
  if (SceneObject* g = glow.get()) glowScale_ = g->transform().localScale();
  restKnown_ = true;
  pose();
}

bool ChestAnimation::isOpen() const {
  return phase_ == Phase::Rattling || phase_ == Phase::Opening || phase_ == Phase::Open;
}

void ChestAnimation::open() {
  if (isOpen()) return;
  elapsed_ = 0.0f;
  if (phase_ == Phase::Closing) {
    // Turns back in mid-swing: no second rattle.
    closingFrom_ = openness_;
    phase_ = Phase::Opening;
  } else {
    // Where the chest stands now (its owner may have placed it since it woke) is where the
    // rattle returns to.
    ownPosition_ = transform().localPosition();
    ownRotation_ = transform().localRotation();
    closingFrom_ = 0.0f;
    phase_ = rattleSeconds > 0.0f ? Phase::Rattling : Phase::Opening;
  }
  pose();
}

void ChestAnimation::close() {
  if (phase_ == Phase::Closed || phase_ == Phase::Closing) return;
  // Undoes the roll and hop at once, since update no longer touches the chest's own transform
  // after this phase.
  if (phase_ == Phase::Rattling) settle();
  if (openness_ <= 0.0f) {
    // The lid never lifted: nothing to take back.
    phase_ = Phase::Closed;
    pose();
    return;
  }
  // May be above 1 when the close comes during the overshoot; the lid then starts back from there.
  closingFrom_ = openness_;
  elapsed_ = 0.0f;
  phase_ = Phase::Closing;
}

void ChestAnimation::update() {
  if (phase_ == Phase::Closed) return;
  elapsed_ += Time::deltaTime();
  switch (phase_) {
    case Phase::Rattling: {
      const float t = fractionOf(elapsed_, rattleSeconds);
      if (t >= 1.0f) {
        // The last rattle frame leaves some offset, so the exact rest pose is restored before the
        // lid starts.
        settle();
        phase_ = Phase::Opening;
        elapsed_ = 0.0f;
        break;
      }
      const float wave = std::sin(elapsed_ * kRattleShakesPerSecond * kTwoPi);
      // The roll fades with progress: a quarter of the way through, its peak is 5 * 0.75 = 3.75
      // degrees. The hop uses the absolute wave, so it never goes below the rest position and
      // comes twice per shake.
      const float roll = kRattleDegrees * wave * (1.0f - t);
      transform().setLocalRotation(ownRotation_ * eulerToQuat({0.0f, 0.0f, roll}));
      transform().setLocalPosition(ownPosition_ + Vec3(0.0f, kRattleHop * std::abs(wave), 0.0f));
      break;
    }
    case Phase::Opening: {
      const float t = fractionOf(elapsed_, openSeconds);
      openness_ = closingFrom_ + (1.0f - closingFrom_) * ease(Ease::OutBack, t);
      if (t >= 1.0f) {
        openness_ = 1.0f;
        phase_ = Phase::Open;
        // The glow's breathing sine starts from zero here, so its size carries on from 1 without a
        // jump.
        elapsed_ = 0.0f;
      }
      break;
    }
    case Phase::Open:
      break;
    case Phase::Closing: {
      const float t = fractionOf(elapsed_, closeSeconds);
      openness_ = closingFrom_ * (1.0f - ease(Ease::InQuad, t));
      if (t >= 1.0f) {
        openness_ = 0.0f;
        phase_ = Phase::Closed;
      }
      break;
    }
    case Phase::Closed:
      break;
  }
  pose();
}

void ChestAnimation::settle() {
  transform().setLocalPosition(ownPosition_);
  transform().setLocalRotation(ownRotation_);
}

void ChestAnimation::pose() {
  // open and close may be called before awake; posing then would use default rest values in place
  // of the objects' own.
  if (!restKnown_) return;
  if (SceneObject* l = lid.get()) {
    l->transform().setLocalRotation(lidRest_ * eulerToQuat({openAngle * openness_, 0.0f, 0.0f}));
  }
  const bool shown = phase_ != Phase::Closed && phase_ != Phase::Rattling;
  if (SceneObject* c = contents.get()) {
    if (c->activeSelf() != shown) c->setActive(shown);
    // Maps openness 0.25 to 0 and 1 to 1, so 0.625 is halfway. The rise follows the overshoot past
    // 1 while the growth stops there; with a start scale of 0.4, halfway gives a scale of 0.7.
    const float rise = std::max(0.0f, (openness_ - kContentsStart) / (1.0f - kContentsStart));
    const float grow = std::min(rise, 1.0f);
    c->transform().setLocalPosition(contentsRest_ + contentsRise * rise);
    c->transform().setLocalScale(contentsScale_ *
                                 (contentsStartScale + (1.0f - contentsStartScale) * grow));
  }
  if (SceneObject* g = glow.get()) {
    if (g->activeSelf() != shown) g->setActive(shown);
    float size = std::clamp(openness_, 0.0f, 1.0f);
    if (phase_ == Phase::Open) {
      size += kGlowBreath * std::sin(elapsed_ / kGlowBreathSeconds * kTwoPi);
    }
    g->transform().setLocalScale(glowScale_ * size);
  }
}

}  // namespace kv
