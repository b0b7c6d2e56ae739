#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tweens.h"

namespace kv {
class Renderer;
}

namespace game {

// An enemy's endless idle motion: squashing on the spot, squash-and-bounce, a rigid bounce,
// hovering (with or without a sway) or marching. Spawners add it for one use; when it stops,
// or the enemy is switched off, the enemy is put back exactly in its rest pose.
class BounceSquish : public kv::Behaviour {
  KV_BEHAVIOUR(BounceSquish)
 public:
  enum class EffectMode {
    None = 0,
    SquashLoop = 1,
    SquashBounce = 2,
    RigidBounce = 3,
    HoverNoRotate = 4,
    Hover = 5,
    March = 6
  };

  BounceSquish() = default;
  // The mode is set before the behaviour is first enabled, so it starts in that mode at once.
  explicit BounceSquish(EffectMode mode) : effectMode(mode) {}

  kv::Vec3 originalPosition{0.0f};
  kv::Vec3 originalBounds{0.0f};
  kv::Vec3 originalScale{0.0f};
  kv::Quat originalRotation = kv::kIdentityRotation;
  kv::Vec3 startTransitionPosition{0.0f};
  kv::Vec3 startTransitionScale{0.0f};
  kv::Ref<kv::Renderer> rend;
  int marchStepCount = 0;
  bool isAnimating = false;
  float bounceHeight = 3.5f;
  EffectMode effectMode = EffectMode::None;

  static void describe(kv::FieldList& fields);

  // Records the rest pose and runs the effect (what enabling and starting do).
  void Begin();
  void Run();
  void Stop();
  void Restart();
  static float RandomSign();

 private:
  void onEnable() override { Begin(); }
  void start() override { Begin(); }
  void onDisable() override { Stop(); }

  void squashLoop();
  void squashBounceDown();
  void squashBounceUp();
  void squashBounceFall();
  void rigidBounceUp();
  void rigidBounceDown();
  void hover(bool sway);
  void marchStep();
  void marchSwing();
  // Keeps the squashed object's base where it rests, as its height changes.
  void keepBaseOnGround();
  // Moves the object by `offset` over the tween's time, along with whatever else moves it.
  kv::TweenSystem::Tween moveBy(const kv::Vec3& offset, float seconds);

  kv::TweenId positionTween_ = 0;
  kv::TweenId rotationTween_ = 0;
};

}  // namespace game

template <>
struct kv::EnumNames<game::BounceSquish::EffectMode> {
  static constexpr std::array<std::string_view, 7> names{
      "None", "SquashLoop", "SquashBounce", "RigidBounce", "HoverNoRotate", "Hover", "March"};
};
