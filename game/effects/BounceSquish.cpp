/*
 * Runs an object's idle motion as tweens. Begin() records the rest pose and Run() starts the
 * chosen mode: the squash loop and the hovers are ping-pong tweens, while the bounces and the
 * march are chains in which one step's completion callback starts the next. Stop() cancels the
 * tweens and writes the recorded pose back, so Begin() has to come first: the recorded scale is
 * zero until then.
 */
#include "game/effects/BounceSquish.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {
namespace {

constexpr float kSquashWiden = 1.1f;
constexpr float kSquashFlatten = 0.6f;
constexpr float kHoverRise = 0.25f;
constexpr float kHoverRiseSpread = 0.125f;
constexpr float kHoverDelaySpread = 0.25f;
constexpr float kSwayDegrees = 10.0f;
constexpr float kMarchTurn = 30.0f;
constexpr float kMarchSwing = 7.5f;
// A stride and its recovery add up to (-1, 0, 0): the object dips by 0.25, comes back to its
// height and ends one unit further along negative x.
const kv::Vec3 kMarchStride{-0.5f, -0.25f, 0.0f};
const kv::Vec3 kMarchRecover{-0.5f, 0.25f, 0.0f};
constexpr float kMarchPause = 0.1f;

kv::TweenSystem& tweens() {
  return kv::TweenSystem::current();
}

// Depth is left alone: a scale of (2, 2, 2) becomes (2.2, 1.2, 2).
kv::Vec3 squashed(const kv::Vec3& scale) {
  return {kSquashWiden * scale.x, kSquashFlatten * scale.y, scale.z};
}

// A tween callback that reaches the behaviour only while it still exists.
template <class Step>
auto later(kv::Ref<BounceSquish> self, Step step) {
  // The reference is captured by value and looked up when the tween ends, because the behaviour
  // may be destroyed while the tween is still running.
  return [self, step] {
    if (BounceSquish* effect = self.get()) (effect->*step)();
  };
}

}  // namespace

void BounceSquish::describe(kv::FieldList& fields) {
  fields.KV_FIELD(bounceHeight)
      .KV_FIELD(effectMode)
      .KV_METHOD(Run)
      .KV_METHOD(Stop)
      .KV_METHOD(Restart);
}

float BounceSquish::RandomSign() {
  return kv::Random::value() < 0.5f ? 1.0f : -1.0f;
}

// Enabling and starting both call this. With a mode set, the second call returns at the test
// below; with None nothing animates, so the pose is simply recorded again.
void BounceSquish::Begin() {
  // Recording while an effect runs would take a pose in motion for the rest pose.
  if (isAnimating) return;
  const kv::Transform& pose = transform();
  originalPosition = pose.localPosition();
  originalScale = pose.localScale();
  originalRotation = pose.localRotation();
  rend = getComponent<kv::Renderer>();
  // Extents are half sizes. They are taken at rest, as the measure keepBaseOnGround() compares
  // with later.
  originalBounds = rend ? rend->bounds().extents : kv::Vec3(0.0f);
  startTransitionPosition = pose.localPosition();
  Run();
}

void BounceSquish::Run() {
  if (isAnimating || effectMode == EffectMode::None) return;
  // Stays true through the whole chain of steps until Stop() clears it, so a second Run() cannot
  // start a rival chain.
  isAnimating = true;
  switch (effectMode) {
    case EffectMode::SquashLoop:
      squashLoop();
      break;
    case EffectMode::SquashBounce:
      squashBounceDown();
      break;
    case EffectMode::RigidBounce:
      rigidBounceUp();
      break;
    case EffectMode::HoverNoRotate:
      hover(false);
      break;
    case EffectMode::Hover:
      hover(true);
      break;
    case EffectMode::March:
      marchStep();
      break;
    case EffectMode::None:
      break;
  }
}

void BounceSquish::Stop() {
  isAnimating = false;
  // Cancelling comes before the pose is written, or a running tween could move the object away
  // from it again. The check covers being disabled when there is no current tween system.
  if (kv::TweenSystem::hasCurrent()) tweens().cancel(object());
  positionTween_ = 0;
  rotationTween_ = 0;
  kv::Transform& pose = transform();
  pose.setLocalPosition(originalPosition);
  pose.setLocalScale(originalScale);
  pose.setLocalRotation(originalRotation);
}

void BounceSquish::Restart() {
  Stop();
  Begin();
}

void BounceSquish::keepBaseOnGround() {
  const kv::Renderer* renderer = rend.get();
  if (!renderer) return;
  kv::Vec3 at = transform().localPosition();
  // Lowers the object by the half height it has lost. With a rest height of 2 and an extent
  // shrinking from 1 to 0.6, y becomes 1.6 and the base stays at 1, given an origin at the centre
  // of the bounds.
  at.y = originalPosition.y + (renderer->bounds().extents.y - originalBounds.y);
  transform().setLocalPosition(at);
}

kv::TweenSystem::Tween BounceSquish::moveBy(const kv::Vec3& offset, float seconds) {
  kv::Ref<BounceSquish> self(this);
  return tweens().value(&object(), 0.0f, 1.0f, seconds,
                        [self, offset, done = 0.0f](float fraction) mutable {
                          BounceSquish* effect = self.get();
                          if (!effect) return;
                          kv::Transform& pose = effect->transform();
                          pose.setLocalPosition(pose.localPosition() + offset * (fraction - done));
                          done = fraction;
                        });
}

void BounceSquish::squashLoop() {
  kv::Ref<BounceSquish> self(this);
  positionTween_ = tweens()
                       .scale(object(), squashed(transform().localScale()), 0.5f)
                       .ease(kv::Ease::InQuad)
                       .pingPong()
                       .onUpdate([self](float) {
                         if (BounceSquish* effect = self.get()) effect->keepBaseOnGround();
                       })
                       .id();
}

void BounceSquish::squashBounceDown() {
  kv::Vec3 at = transform().localPosition();
  // Each cycle starts from the exact rest height, so small errors from the relative fall cannot
  // build up.
  at.y = originalPosition.y;
  transform().setLocalPosition(at);
  kv::Ref<BounceSquish> self(this);
  positionTween_ = tweens()
                       .scale(object(), squashed(transform().localScale()), 0.2f)
                       .ease(kv::Ease::OutQuad)
                       .onUpdate([self](float) {
                         if (BounceSquish* effect = self.get()) effect->keepBaseOnGround();
                       })
                       .onComplete(later(self, &BounceSquish::squashBounceUp))
                       .id();
}

void BounceSquish::squashBounceUp() {
  // The object is squashed and lowered at this point, so the rise has to start from this pose and
  // not from the rest pose.
  startTransitionPosition = transform().localPosition();
  startTransitionScale = transform().localScale();
  kv::Ref<BounceSquish> self(this);
  positionTween_ =
      tweens()
          .value(&object(), 0.0f, 1.0f, 0.3f,
                 [self](float f) {
                   BounceSquish* effect = self.get();
                   if (!effect) return;
                   const kv::Vec3 from = effect->startTransitionScale;
                   const kv::Vec3 rest = effect->originalScale;
                   kv::Transform& pose = effect->transform();
                   pose.setLocalScale({from.x - (from.x - rest.x) * f,
                                       from.y - (from.y - rest.y) * f, pose.localScale().z});
                   kv::Vec3 at = pose.localPosition();
                   const float start = effect->startTransitionPosition.y;
                   // Ends at bounceHeight above the rest height, wherever it starts. From 1.6 with
                   // a rest height of 2 and a bounce of 3.5, f = 1 gives 1.6 + (2 - 1.6 + 3.5) =
                   // 5.5.
                   at.y = start + (effect->originalPosition.y - start + effect->bounceHeight) * f;
                   pose.setLocalPosition(at);
                 })
          .ease(kv::Ease::OutQuad)
          .onComplete(later(self, &BounceSquish::squashBounceFall))
          .id();
}

void BounceSquish::squashBounceFall() {
  // Sets the exact rest scale, since the next squash multiplies whatever scale it finds.
  transform().setLocalScale(originalScale);
  positionTween_ =
      tweens()
          .moveLocalY(object(), transform().localPosition().y - bounceHeight, 0.5f)
          .ease(kv::Ease::InQuad)
          .onComplete(later(kv::Ref<BounceSquish>(this), &BounceSquish::squashBounceDown))
          .id();
}

void BounceSquish::rigidBounceUp() {
  kv::Vec3 at = transform().localPosition();
  // As in the squash bounce, returning to the rest height keeps the relative moves from drifting.
  at.y = originalPosition.y;
  transform().setLocalPosition(at);
  positionTween_ =
      tweens()
          .moveLocalY(object(), at.y + bounceHeight, 0.3f)
          .ease(kv::Ease::OutCubic)
          .onComplete(later(kv::Ref<BounceSquish>(this), &BounceSquish::rigidBounceDown))
          .id();
}

void BounceSquish::rigidBounceDown() {
  positionTween_ = tweens()
                       .moveLocalY(object(), transform().localPosition().y - bounceHeight, 0.5f)
                       .ease(kv::Ease::OutBounce)
                       .onComplete(later(kv::Ref<BounceSquish>(this), &BounceSquish::rigidBounceUp))
                       .id();
}

void BounceSquish::hover(bool sway) {
  // Random amounts keep neighbouring objects out of step: a random value of 0.5 gives a rise of
  // 0.3125, and one of 0.5 for the wait gives 0.125 seconds.
  const float rise = kHoverRise + kHoverRiseSpread * kv::Random::value();
  const float wait = kHoverDelaySpread * kv::Random::value();
  positionTween_ = tweens()
                       .moveLocalY(object(), transform().localPosition().y + rise, 1.0f)
                       .ease(kv::Ease::InOutSine)
                       .pingPong()
                       .delay(wait)
                       .id();
  if (!sway) return;
  const kv::Vec3 euler = transform().localEulerAngles();
  const float aboutX = kSwayDegrees * kv::Random::value() * RandomSign();
  const float aboutZ = kSwayDegrees * kv::Random::value() * RandomSign();
  // The sway takes 2.25 seconds against 1 second for the rise, so tilt and height do not turn
  // round together.
  rotationTween_ = tweens()
                       .rotateLocal(object(), {euler.x - aboutX, euler.y, euler.z - aboutZ}, 2.25f)
                       .ease(kv::Ease::InOutSine)
                       .pingPong()
                       .id();
}

void BounceSquish::marchStep() {
  // The old count picks the side here, while marchSwing() reads the increased one. Step 0 turns to
  // 30 degrees and then swings to -7.5; step 1 turns to -30 and then to 7.5. Stop() leaves the
  // count alone, so a restarted march carries on with the next side.
  const int step = marchStepCount++;
  rotationTween_ =
      tweens()
          .rotateLocal(object(), {0.0f, step % 2 == 0 ? kMarchTurn : -kMarchTurn, 0.0f}, 0.3f)
          .ease(kv::Ease::Linear)
          .onComplete(later(kv::Ref<BounceSquish>(this), &BounceSquish::marchSwing))
          .id();
  // The rotation tween alone starts the next step, so this move must last as long as the turn.
  positionTween_ = moveBy(kMarchStride, 0.3f).ease(kv::Ease::Linear).id();
}

void BounceSquish::marchSwing() {
  const float swing = marchStepCount % 2 == 1 ? -kMarchSwing : kMarchSwing;
  rotationTween_ = tweens()
                       .rotateLocal(object(), {0.0f, swing, 0.0f}, 0.2f)
                       .ease(kv::Ease::InSine)
                       .delay(kMarchPause)
                       .onComplete(later(kv::Ref<BounceSquish>(this), &BounceSquish::marchStep))
                       .id();
  // Shares the swing's pause and duration, so that the recovery is over when the next stride
  // begins.
  positionTween_ = moveBy(kMarchRecover, 0.2f).ease(kv::Ease::InSine).delay(kMarchPause).id();
}

}  // namespace game
