#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// A lever beside the lane that sets a statue in motion, once. While the lever is on screen and
// unused, releasing E uses it; its prompt shows while the ship is within `Distance`, and a tap
// on the prompt uses it on a touch screen.
class LeverLogic : public kv::Behaviour {
  KV_BEHAVIOUR(LeverLogic)
 public:
  kv::Ref<kv::Animator> StatueAnimatorToEnable;
  kv::Ref<kv::Animator> LeverAnimator;
  // The ship, when the template does not name one: found by its tag at start.
  kv::Ref<kv::SceneObject> Player;
  float Distance = 3.0f;
  kv::Ref<kv::SceneObject> PopUp;
  bool canActivate = false;
  bool finish = false;

  static void describe(kv::FieldList& fields);

  void Activate();
  bool promptShown() const;

 private:
  void start() override;
  void onBecameVisible() override;
  void onBecameInvisible() override;
  void onTriggerStay(kv::Collider& other) override;
  void onTriggerExit(kv::Collider& other) override;
  void lateUpdate() override;

  void showPrompt(bool shown);
  // A touch that ends on the prompt this frame.
  bool promptTapped() const;
};

}  // namespace game
