#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace kv {
class Renderer;
class Rigidbody;
}  // namespace kv

namespace game {

class ReturnToPoolAfterTime;

// What destroyed the ship shows itself: it pulses red-hot and white for as long as the
// highlight lasts, stays where it is (it neither flies nor glides on out of sight, and a return
// to its pool waits), and goes back exactly as it was. It ends when released (the run continues),
// when its object is switched off (back to its pool, say) or with its scene.
class HitCauseHighlight : public kv::Behaviour {
  KV_BEHAVIOUR(HitCauseHighlight)
 public:
  static constexpr float kPulsesPerSecond = 4.0f;

  // Highlights `cause`: the nearest object at or above it that draws anything, with
  // everything under it. Null when nothing there draws.
  static HitCauseHighlight* mark(kv::SceneObject& cause);

  // Puts the cause back as it was; the highlight goes at the end of the frame.
  void release();

 private:
  struct Lit {
    kv::Ref<kv::Renderer> renderer;
    kv::render::MaterialList materials;
  };

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  void showPulse(float heat);

  std::vector<Lit> lit_;
  std::vector<kv::Ref<ReturnToPoolAfterTime>> heldReturns_;
  kv::Ref<kv::Rigidbody> heldBody_;
  // What carries the cause along (the stage's movement, a formation, its own flight) is held
  // where the hit found it.
  kv::Ref<kv::SceneObject> heldInPlace_;
  kv::Vec3 heldAt_{0.0f};
  double startedAt_ = 0.0;
  bool released_ = false;
};

}  // namespace game
