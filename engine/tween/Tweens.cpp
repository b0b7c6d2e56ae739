/*
 * Runs timed changes of position, scale, rotation, colour, plain values and shakes. A start call
 * takes a slot from a pool, records the target and returns a Tween handle, whose setters adjust
 * the slot through its id. update() then advances the live slots in starting order: it waits out
 * the delay, captures the start value, eases the progress, applies it and calls back. Ending a
 * tween only marks its slot dead; compact() later drops it from the order list and frees it, so
 * the list does not shift while update() walks it.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace kv {
namespace {

TweenSystem* gCurrentTweens = nullptr;

// Bit n stands for vector component n; apply() shifts the mask by the axis number to test it.
constexpr std::uint8_t kAxisX = 0b001;
constexpr std::uint8_t kAxisY = 0b010;
constexpr std::uint8_t kAxisZ = 0b100;

// The low 32 bits of an id are the slot and the high bits a serial number from begin().
std::uint32_t slotOf(TweenId id) {
  return static_cast<std::uint32_t>(id & 0xffffffffu);
}

}  // namespace

TweenSystem::TweenSystem() {
  gCurrentTweens = this;
}
TweenSystem::~TweenSystem() {
  // An older system that is destroyed after a newer one was made must not clear the newer one.
  if (gCurrentTweens == this) gCurrentTweens = nullptr;
}

// A TweenSystem must exist; ask hasCurrent() first where that is uncertain.
TweenSystem& TweenSystem::current() {
  return *gCurrentTweens;
}
bool TweenSystem::hasCurrent() {
  return gCurrentTweens != nullptr;
}

// Gives null for id 0, for a finished tween and for an id whose slot was taken over. If slot 3 was
// started with serial 5 and later reused with serial 9, the old id still points at slot 3 but no
// longer equals the id stored there.
TweenSystem::State* TweenSystem::find(TweenId id) {
  const std::uint32_t slot = slotOf(id);
  if (id == 0 || slot >= states_.size()) return nullptr;
  State& state = states_[slot];
  return state.alive && state.id == id ? &state : nullptr;
}

const TweenSystem::State* TweenSystem::find(TweenId id) const {
  // Shares the lookup above, which changes nothing itself.
  return const_cast<TweenSystem*>(this)->find(id);
}

TweenSystem::Tween TweenSystem::begin(Kind kind, SceneObject* object, float seconds) {
  std::uint32_t slot;
  // Reclaims dead slots before the pool grows. Not during update(), which walks the order list by
  // index and would skip or repeat entries if the list were squeezed under it.
  if (free_.empty() && !updating_) compact();
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(states_.size());
    states_.emplace_back();
  }
  State& state = states_[slot];
  // Clears what the previous tween left in the slot, such as its flags, delay and callbacks.
  state = State{};
  state.id = (nextId_++ << 32) | slot;
  state.kind = kind;
  state.alive = true;
  // A negative duration counts as 0, and such a tween reaches its end on the first update that
  // runs it.
  state.duration = std::max(seconds, 0.0f);
  state.object = Ref<SceneObject>(object);
  // A reference to a destroyed object reads as null, just like one that was never set; this flag
  // lets targetGone() tell the two apart.
  state.hasOwner = object != nullptr;
  order_.push_back(slot);
  ++active_;
  return Tween(*this, state.id);
}

// Only the target is stored. The start is read when the tween first runs, after its delay, so it
// reflects where the object is by then.
TweenSystem::Tween TweenSystem::moveLocal(SceneObject& object, const Vec3& to, float seconds) {
  Tween tween = begin(Kind::Position, &object, seconds);
  stateOf(tween.id()).to = Vec4(to, 0.0f);
  return tween;
}

TweenSystem::Tween TweenSystem::moveLocalX(SceneObject& object, float to, float seconds) {
  // The zeros for the other two axes are never written to the object, because the axis mask leaves
  // them out.
  Tween tween = moveLocal(object, Vec3(to, 0.0f, 0.0f), seconds);
  stateOf(tween.id()).axes = kAxisX;
  return tween;
}

TweenSystem::Tween TweenSystem::moveLocalY(SceneObject& object, float to, float seconds) {
  Tween tween = moveLocal(object, Vec3(0.0f, to, 0.0f), seconds);
  stateOf(tween.id()).axes = kAxisY;
  return tween;
}

TweenSystem::Tween TweenSystem::moveLocalZ(SceneObject& object, float to, float seconds) {
  Tween tween = moveLocal(object, Vec3(0.0f, 0.0f, to), seconds);
  stateOf(tween.id()).axes = kAxisZ;
  return tween;
}

TweenSystem::Tween TweenSystem::move(SceneObject& object, const Vec3& to, float seconds) {
  Tween tween = moveLocal(object, to, seconds);
  // From here on captureStart() and apply() use the world position instead of the local one.
  stateOf(tween.id()).world = true;
  return tween;
}

TweenSystem::Tween TweenSystem::moveX(SceneObject& object, float to, float seconds) {
  Tween tween = moveLocalX(object, to, seconds);
  stateOf(tween.id()).world = true;
  return tween;
}

TweenSystem::Tween TweenSystem::moveY(SceneObject& object, float to, float seconds) {
  Tween tween = moveLocalY(object, to, seconds);
  stateOf(tween.id()).world = true;
  return tween;
}

TweenSystem::Tween TweenSystem::moveZ(SceneObject& object, float to, float seconds) {
  Tween tween = moveLocalZ(object, to, seconds);
  stateOf(tween.id()).world = true;
  return tween;
}

TweenSystem::Tween TweenSystem::scale(SceneObject& object, const Vec3& to, float seconds) {
  Tween tween = begin(Kind::Scale, &object, seconds);
  stateOf(tween.id()).to = Vec4(to, 0.0f);
  return tween;
}

TweenSystem::Tween TweenSystem::rotateLocal(SceneObject& object, const Vec3& toEulerDegrees,
                                            float seconds) {
  Tween tween = begin(Kind::Rotation, &object, seconds);
  // As a quaternion the target is an orientation, not an amount of turning, so apply() takes the
  // shorter way round; rotateAround() is the one for turns beyond 180 degrees.
  stateOf(tween.id()).toRotation = eulerToQuat(toEulerDegrees);
  return tween;
}

TweenSystem::Tween TweenSystem::rotateAround(SceneObject& object, const Vec3& localAxis,
                                             float degrees, float seconds) {
  Tween tween = begin(Kind::RotateAround, &object, seconds);
  // The axis goes into x, y, z and the angle into w. The axis must not have zero length, as it is
  // normalized here.
  stateOf(tween.id()).to = Vec4(glm::normalize(localAxis), degrees);
  return tween;
}

TweenSystem::Tween TweenSystem::color(Component& target, const ColorAccess& access, int index,
                                      const Color& to, float seconds) {
  Tween tween = begin(Kind::Tint, &target.object(), seconds);
  State& state = stateOf(tween.id());
  // The component is tracked apart from its object, since it can go away while the object lives
  // on.
  state.component = RefBase(&target);
  state.access = access;
  state.index = index;
  state.to = to;
  return tween;
}

TweenSystem::Tween TweenSystem::alpha(Component& target, const ColorAccess& access, int index,
                                      float to, float seconds) {
  // Built on color() and then switched to Fade; the zero red, green and blue are not used, as
  // apply() writes only the alpha of a Fade.
  Tween tween = color(target, access, index, Color(0.0f, 0.0f, 0.0f, to), seconds);
  stateOf(tween.id()).kind = Kind::Fade;
  return tween;
}

// The owner may be null; the tween then lasts until it ends or is cancelled by id. With an owner,
// it also stops once the owner is gone.
TweenSystem::Tween TweenSystem::value(SceneObject* owner, float from, float to, float seconds,
                                      InlineFunction<void(float)> onValue) {
  Tween tween = begin(Kind::Value, owner, seconds);
  State& state = stateOf(tween.id());
  state.from.x = from;
  state.to.x = to;
  state.onValue = std::move(onValue);
  return tween;
}

TweenSystem::Tween TweenSystem::value(SceneObject* owner, const Vec3& from, const Vec3& to,
                                      float seconds, InlineFunction<void(const Vec3&)> onValue) {
  Tween tween = begin(Kind::Value3, owner, seconds);
  State& state = stateOf(tween.id());
  state.from = Vec4(from, 0.0f);
  state.to = Vec4(to, 0.0f);
  state.onValue3 = std::move(onValue);
  return tween;
}

TweenSystem::Tween TweenSystem::shakePosition(SceneObject& object, const Vec3& amount,
                                              float seconds) {
  Tween tween = begin(Kind::ShakePosition, &object, seconds);
  // For a shake this holds the largest offset per axis, not a target to reach.
  stateOf(tween.id()).to = Vec4(amount, 0.0f);
  return tween;
}

TweenSystem::Tween TweenSystem::shakeScale(SceneObject& object, const Vec3& amount, float seconds) {
  Tween tween = begin(Kind::ShakeScale, &object, seconds);
  stateOf(tween.id()).to = Vec4(amount, 0.0f);
  return tween;
}

void TweenSystem::kill(State& state) {
  // Keeps active_ right when a tween is ended twice, for instance by its own callback and then by
  // the caller.
  if (!state.alive) return;
  state.alive = false;
  // The callbacks are dropped now, not when the slot is reused, so whatever they captured is
  // released at once. onComplete is not called for a cancelled tween.
  state.onValue.reset();
  state.onValue3.reset();
  state.onComplete.reset();
  state.onUpdate.reset();
  --active_;
  needsCompaction_ = true;  // the slot is recycled when the order list is next squeezed
}

void TweenSystem::compact() {
  if (!needsCompaction_) return;
  std::size_t kept = 0;
  // Squeezes the list in place, keeping the starting order: with slots 4, 7, 2 and 7 dead, the
  // list becomes 4, 2 and slot 7 goes to the free list.
  for (std::uint32_t slot : order_) {
    if (states_[slot].alive) {
      order_[kept++] = slot;
    } else {
      free_.push_back(slot);
    }
  }
  order_.resize(kept);
  needsCompaction_ = false;
}

void TweenSystem::cancel(TweenId id) {
  if (State* state = find(id)) kill(*state);
}

// Ends each live tween of the object, value tweens it owns included. kill() leaves the order list
// alone, so it can be called while walking it.
void TweenSystem::cancel(const SceneObject& object) {
  for (std::uint32_t slot : order_) {
    State& state = states_[slot];
    if (state.alive && state.hasOwner && state.object.get() == &object) kill(state);
  }
}

// Time, delay and start value stay as they are, and update() skips the tween until resume().
void TweenSystem::pause(TweenId id) {
  if (State* state = find(id)) state->paused = true;
}

void TweenSystem::resume(TweenId id) {
  if (State* state = find(id)) state->paused = false;
}

// True for paused tweens and for those still waiting out their delay, as it only asks whether the
// id is live.
bool TweenSystem::isRunning(TweenId id) const {
  return find(id) != nullptr;
}

bool TweenSystem::isTweening(const SceneObject& object) const {
  return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t slot) {
    const State& state = states_[slot];
    return state.alive && state.hasOwner && state.object.get() == &object;
  });
}

bool TweenSystem::targetGone(const State& state) const {
  if (state.hasOwner && !state.object) return true;
  // Colour tweens also need their component, which is reached without a further check later.
  return (state.kind == Kind::Tint || state.kind == Kind::Fade) && state.component.isNull();
}

// Runs once per tween, so later loops reuse the same start. The kinds that return early do not
// need from filled in: rotations keep their own start, and value tweens were given theirs when
// created.
void TweenSystem::captureStart(State& state) {
  state.started = true;
  SceneObject* object = state.object.get();
  Vec4 current{0.0f};
  switch (state.kind) {
    case Kind::Position: {
      const Transform& t = object->transform();
      current = Vec4(state.world ? t.position() : t.localPosition(), 0.0f);
      break;
    }
    case Kind::Scale:
    case Kind::ShakeScale:
      current = Vec4(object->transform().localScale(), 0.0f);
      break;
    case Kind::ShakePosition:
      current = Vec4(object->transform().localPosition(), 0.0f);
      break;
    case Kind::Rotation:
      state.fromRotation = object->transform().localRotation();
      return;
    case Kind::RotateAround:
      // This kind turns relative to wherever the object is, so it only remembers how much it has
      // turned so far.
      state.appliedDegrees = 0.0f;
      return;
    case Kind::Tint:
    case Kind::Fade: {
      auto* target = static_cast<Component*>(state.component.entity());
      current = state.access.get(*target, state.index);
      if (state.kind == Kind::Fade && state.hasFrom) {
        // An explicit start for a fade sets only the alpha; the other channels are filled in from
        // the present colour.
        state.from = Color(Vec3(current), state.from.a);
      }
      break;
    }
    case Kind::Value:
    case Kind::Value3:
      return;
  }
  // A start set with from() takes precedence over the captured one.
  if (!state.hasFrom) state.from = current;
}

// fraction is the eased value and may leave [0, 1] with the back and elastic curves; progress is
// the plain share of the duration, which only the shakes use.
void TweenSystem::apply(State& state, float fraction, float progress) {
  SceneObject* object = state.object.get();
  const Vec4 value = state.from + (state.to - state.from) * fraction;
  switch (state.kind) {
    case Kind::Position: {
      // Only the axes this tween moves are written: another tween (or the game) may be
      // moving the others meanwhile.
      Transform& t = object->transform();
      Vec3 position = state.world ? t.position() : t.localPosition();
      for (int axis = 0; axis < 3; ++axis) {
        if ((state.axes >> axis) & 1u) position[axis] = value[axis];
      }
      if (state.world) {
        t.setPosition(position);
      } else {
        t.setLocalPosition(position);
      }
      break;
    }
    case Kind::Scale:
      object->transform().setLocalScale(Vec3(value));
      break;
    case Kind::Rotation:
      // A quaternion and its negative are the same rotation. The sign nearer the start is chosen,
      // so the turn goes the shorter way.
      object->transform().setLocalRotation(glm::normalize(
          glm::slerp(state.fromRotation,
                     glm::dot(state.fromRotation, state.toRotation) < 0.0f ? -state.toRotation
                                                                           : state.toRotation,
                     fraction)));
      break;
    case Kind::RotateAround: {
      // Adds only the difference since the last update, so other rotations of the object are kept.
      // For 90 degrees at fractions 0.25 and then 0.5, the targets are 22.5 and 45, and the second
      // update turns by 22.5. The product on the right makes the axis the object's own.
      const float target = state.to.w * fraction;
      const Vec3 axis(state.to);
      Transform& t = object->transform();
      t.setLocalRotation(t.localRotation() *
                         glm::angleAxis(glm::radians(target - state.appliedDegrees), axis));
      state.appliedDegrees = target;
      break;
    }
    case Kind::Tint:
      state.access.set(*static_cast<Component*>(state.component.entity()), state.index, value);
      break;
    case Kind::Fade: {
      // The alpha only, so that a colour changed during the fade stays.
      auto& target = *static_cast<Component*>(state.component.entity());
      const Color current = state.access.get(target, state.index);
      state.access.set(target, state.index, Color(Vec3(current), value.a));
      break;
    }
    case Kind::Value:
      if (state.onValue) state.onValue(value.x);
      break;
    case Kind::Value3:
      if (state.onValue3) state.onValue3(Vec3(value));
      break;
    case Kind::ShakePosition:
    case Kind::ShakeScale: {
      // The shake weakens evenly with time: at progress 0.25 offsets reach up to 0.75 of the
      // amount. Easing and reversal have no effect on it.
      const float strength = 1.0f - progress;
      // The last update uses no offset at all, so the object ends exactly at its captured start.
      const Vec3 offset = progress >= 1.0f
                              ? Vec3(0.0f)
                              : Vec3(state.to) * strength *
                                    Vec3(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f),
                                         Random::range(-1.0f, 1.0f));
      const Vec3 base(state.from);
      if (state.kind == Kind::ShakePosition) {
        object->transform().setLocalPosition(base + offset);
      } else {
        object->transform().setLocalScale(base + offset);
      }
      break;
    }
  }
}

void TweenSystem::update(float scaledDelta, float realDelta) {
  updating_ = true;
  // During the loop the order list can only grow, so these indices stay valid. Slots that die now
  // are not reused until compact() below, so a new tween cannot land in one still to be visited.
  const std::size_t count = order_.size();  // tweens started in callbacks wait a frame
  for (std::size_t i = 0; i < count; ++i) {
    State& state = states_[order_[i]];
    if (!state.alive || state.paused) continue;
    // Checked before anything touches the object or component, which may have been destroyed since
    // the last update.
    if (targetGone(state)) {
      kill(state);
      continue;
    }
    float delta = state.realTime ? realDelta : scaledDelta;
    if (state.delay > 0.0f) {
      state.delay -= delta;
      if (state.delay > 0.0f) continue;
      // With a delay of 0.05 and a delta of 0.08, the delay falls to -0.03 and the tween starts
      // with 0.03 already elapsed.
      delta = -state.delay;  // what is left of this frame after the delay
      state.delay = 0.0f;
    }
    if (!state.started) captureStart(state);
    state.elapsed += delta;
    // The test for 0 avoids a division by zero and finishes the tween at once.
    const float progress = state.duration <= 0.0f ? 1.0f : clamp01(state.elapsed / state.duration);
    // On the way back only the curve input is mirrored: progress 0.25 eases at 0.75. progress
    // itself still rises to 1, so the end test below works in both directions.
    const float leg = state.reversed ? 1.0f - progress : progress;
    const float fraction = ease(state.curve, leg);
    apply(state, fraction, progress);
    // alive is tested again before each step because the callbacks in apply() and onUpdate may
    // cancel this tween.
    if (state.alive && state.onUpdate) state.onUpdate(fraction);
    if (state.alive && progress >= 1.0f) finishLoop(state);
  }
  updating_ = false;
  compact();
}

void TweenSystem::finishLoop(State& state) {
  // A negative loopsLeft never reaches 0 and so loops endlessly; a positive one counts the runs
  // still to come.
  if (state.loop != TweenLoop::Once && state.loopsLeft != 0) {
    if (state.loopsLeft > 0) --state.loopsLeft;
    state.elapsed = 0.0f;
    if (state.loop == TweenLoop::PingPong) state.reversed = !state.reversed;
    return;
  }
  // Moved out first because kill() clears it. It is called after the kill, so the callback already
  // sees this tween as finished and can start the next one.
  InlineFunction<void()> done = std::move(state.onComplete);
  kill(state);
  if (done) done();
}

// Looked up by id on each call, so a handle kept after its tween ended does nothing instead of
// changing the slot's next user.
TweenSystem::State* TweenSystem::Tween::state() const {
  return system_.find(id_);
}

TweenSystem::Tween& TweenSystem::Tween::ease(Ease curve) {
  if (State* s = state()) s->curve = curve;
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::delay(float seconds) {
  if (State* s = state()) s->delay = std::max(seconds, 0.0f);
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::pingPong(int cycles) {
  if (State* s = state()) {
    s->loop = TweenLoop::PingPong;
    // cycles counts single legs: 1 goes to the target only, 2 goes there and back. 0 still plays
    // one leg, and a negative number goes on without end.
    s->loopsLeft = cycles < 0 ? -1 : std::max(cycles - 1, 0);
  }
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::repeat(int times) {
  if (State* s = state()) {
    s->loop = TweenLoop::Restart;
    // Counts the replays after the first run, so 2 plays three times in all; a negative number
    // repeats endlessly.
    s->loopsLeft = times;
  }
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::realTime(bool useRealTime) {
  if (State* s = state()) s->realTime = useRealTime;
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::from(float value) {
  if (State* s = state()) {
    // Picks the component this tween really uses: 3 is the alpha of a fade, 1 and 2 are y and z of
    // a single-axis move, and 0 serves x moves and single values.
    int index = 0;
    if (s->kind == Kind::Fade) index = 3;
    if (s->kind == Kind::Position && s->axes == kAxisY) index = 1;
    if (s->kind == Kind::Position && s->axes == kAxisZ) index = 2;
    s->from[index] = value;
    s->hasFrom = true;
  }
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::from(const Vec3& value) {
  if (State* s = state()) {
    // Keeps w, which a three-part start does not cover.
    s->from = Vec4(value, s->from.w);
    s->hasFrom = true;
  }
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::from(const Vec4& value) {
  if (State* s = state()) {
    s->from = value;
    s->hasFrom = true;
  }
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::onComplete(InlineFunction<void()> callback) {
  // There is one callback per tween, so a second call replaces the first. It runs once, after the
  // last loop.
  if (State* s = state()) s->onComplete = std::move(callback);
  return *this;
}

TweenSystem::Tween& TweenSystem::Tween::onUpdate(InlineFunction<void(float)> callback) {
  // The callback gets the eased fraction, not the elapsed share of time, and runs after the new
  // value has been applied.
  if (State* s = state()) s->onUpdate = std::move(callback);
  return *this;
}

}  // namespace kv
