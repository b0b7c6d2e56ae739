#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"

namespace kv {

class Component;
class SceneObject;

// Identifies one tween for cancelling, pausing and resuming. Zero is no tween.
using TweenId = std::uint64_t;

// How a colour tween reads and writes the colour it drives (a material of a renderer, an
// interface image, a text); the modules that own those components provide one.
struct ColorAccess {
  Color (*get)(Component& target, int index);
  void (*set)(Component& target, int index, const Color& color);
};

enum class TweenLoop { Once, Restart, PingPong };

// Tweens: values driven over time with an easing curve, on scaled time unless told to use
// real time. A tween whose object has been destroyed ends silently, without callbacks.
//
// Starting a tween returns a Tween builder to set the options on:
//   tweens.moveLocalY(obj, 3.0f, 0.5f).ease(Ease::OutQuad).delay(0.1f).onComplete([]{...});
class TweenSystem {
 public:
  class Tween;

  TweenSystem();
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem& current();
  static bool hasCurrent();

  // Positions: local (relative to the parent) or world; whole vector or one axis.
  Tween moveLocal(SceneObject& object, const Vec3& to, float seconds);
  Tween moveLocalX(SceneObject& object, float to, float seconds);
  Tween moveLocalY(SceneObject& object, float to, float seconds);
  Tween moveLocalZ(SceneObject& object, float to, float seconds);
  Tween move(SceneObject& object, const Vec3& to, float seconds);
  Tween moveX(SceneObject& object, float to, float seconds);
  Tween moveY(SceneObject& object, float to, float seconds);
  Tween moveZ(SceneObject& object, float to, float seconds);
  // Local scale.
  Tween scale(SceneObject& object, const Vec3& to, float seconds);
  // Local rotation to Euler angles (the short way), or about a local axis by degrees.
  Tween rotateLocal(SceneObject& object, const Vec3& toEulerDegrees, float seconds);
  Tween rotateAround(SceneObject& object, const Vec3& localAxis, float degrees, float seconds);
  // A colour (or only its alpha) through an accessor, e.g. material `index` of a renderer.
  Tween color(Component& target, const ColorAccess& access, int index, const Color& to,
              float seconds);
  Tween alpha(Component& target, const ColorAccess& access, int index, float to, float seconds);
  // A float value; `owner` (optional) ties the tween to an object for cancelling and ending.
  Tween value(SceneObject* owner, float from, float to, float seconds,
              InlineFunction<void(float)> onValue);
  Tween value(SceneObject* owner, const Vec3& from, const Vec3& to, float seconds,
              InlineFunction<void(const Vec3&)> onValue);
  // Random offsets of at most `amount` per axis that die away over `seconds`; the object
  // returns to where it was when the shake ends.
  Tween shakePosition(SceneObject& object, const Vec3& amount, float seconds);
  Tween shakeScale(SceneObject& object, const Vec3& amount, float seconds);

  void cancel(TweenId id);
  void cancel(const SceneObject& object);
  void pause(TweenId id);
  void resume(TweenId id);
  bool isTweening(const SceneObject& object) const;
  bool isRunning(TweenId id) const;
  std::size_t activeCount() const { return active_; }

  // Advances every tween; the frame loop calls it once per frame after the scheduled calls.
  void update(float scaledDelta, float realDelta);

 private:
  enum class Kind : std::uint8_t {
    Position,
    Scale,
    Rotation,
    RotateAround,
    Tint,
    Fade,
    Value,
    Value3,
    ShakePosition,
    ShakeScale
  };
  struct State {
    TweenId id = 0;
    Kind kind = Kind::Value;
    bool alive = false;
    bool started = false;
    bool paused = false;
    bool world = false;
    bool realTime = false;
    bool hasOwner = false;
    bool hasFrom = false;       // the start value was given rather than read when it starts
    std::uint8_t axes = 0b111;  // position tweens: which axes move
    Ease curve = Ease::Linear;
    TweenLoop loop = TweenLoop::Once;
    int loopsLeft = 0;  // below 0: forever
    bool reversed = false;
    float delay = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ref<SceneObject> object;
    RefBase component;
    ColorAccess access{};
    int index = 0;
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    Quat fromRotation = kIdentityRotation;
    Quat toRotation = kIdentityRotation;
    float appliedDegrees = 0.0f;
    InlineFunction<void(float)> onValue;
    InlineFunction<void(const Vec3&)> onValue3;
    InlineFunction<void()> onComplete;
    InlineFunction<void(float)> onUpdate;
  };

  Tween begin(Kind kind, SceneObject* object, float seconds);
  void captureStart(State& state);
  bool targetGone(const State& state) const;
  void apply(State& state, float fraction, float progress);
  void finishLoop(State& state);
  void compact();
  void kill(State& state);
  State* find(TweenId id);
  // The state of a tween just begun (always there).
  State& stateOf(TweenId id) { return states_[static_cast<std::uint32_t>(id & 0xffffffffu)]; }
  const State* find(TweenId id) const;

  // A deque: callbacks run from inside a state and may start tweens, so states must keep
  // their addresses when the table grows.
  std::deque<State> states_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> order_;  // slots in start order
  std::size_t active_ = 0;
  TweenId nextId_ = 1;
  bool needsCompaction_ = false;
  bool updating_ = false;  // the order list is being walked: no squeezing
};

// Options of a tween just started. Setters return the builder, so they chain.
class TweenSystem::Tween {
 public:
  Tween& ease(Ease curve);
  Tween& delay(float seconds);
  // Forth and back; `cycles` legs, or forever when below 0.
  Tween& pingPong(int cycles = -1);
  // Restarts from the beginning `times` more times (below 0: forever).
  Tween& repeat(int times);
  Tween& realTime(bool useRealTime = true);
  // The start value instead of the one read when the tween starts. A single float is the
  // alpha of a fade, the moving axis of a single-axis move, or the start of a value tween.
  Tween& from(float value);
  Tween& from(const Vec3& value);
  Tween& from(const Vec4& value);
  Tween& onComplete(InlineFunction<void()> callback);
  // Called after every update with the eased fraction.
  Tween& onUpdate(InlineFunction<void(float)> callback);
  TweenId id() const { return id_; }

 private:
  friend class TweenSystem;
  Tween(TweenSystem& system, TweenId id) : system_(system), id_(id) {}
  State* state() const;

  TweenSystem& system_;
  TweenId id_;
};

}  // namespace kv
