/*
 * Runs a one-use lever from visibility, trigger and input callbacks. Visibility sets canActivate,
 * trigger contact decides whether the prompt shows, and lateUpdate turns a key release or a tap on
 * the prompt into Activate. Once finish is set, neither coming back into view nor staying in the
 * trigger can arm the lever or show the prompt again.
 */
#include "game/stage/LeverLogic.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/common/Tags.h"

namespace game {
namespace {

const kv::Name kLeverTrigger{"ActivateLever"};
const kv::Name kStatueTrigger{"ActivateStatue"};
// A fingertip is wider than the prompt looks: taps this many pixels around it count.
constexpr float kTapSlack = 24.0f;

}  // namespace

void LeverLogic::describe(kv::FieldList& fields) {
  fields.KV_FIELD(StatueAnimatorToEnable)
      .KV_FIELD(LeverAnimator)
      .KV_FIELD(Player)
      .KV_FIELD(Distance)
      .KV_FIELD(PopUp)
      .KV_FIELD(canActivate)
      .KV_FIELD(finish)
      .KV_METHOD(Activate);
}

void LeverLogic::start() {
  if (!Player) Player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  showPrompt(false);
}

void LeverLogic::onBecameVisible() {
  // A used lever must not be armed again when it comes back on screen.
  if (!finish) canActivate = true;
}

void LeverLogic::onBecameInvisible() {
  canActivate = false;
  showPrompt(false);
}

void LeverLogic::onTriggerStay(kv::Collider&) {
  const kv::SceneObject* ship = Player.get();
  // The distance is measured between the two origins and must be strictly less than Distance, so
  // touching the trigger is not enough to show the prompt.
  const bool within =
      ship && glm::distance(ship->transform().position(), transform().position()) < Distance;
  showPrompt(within && canActivate && !finish);
}

void LeverLogic::onTriggerExit(kv::Collider&) {
  showPrompt(false);
}

void LeverLogic::lateUpdate() {
  if (!canActivate) return;
  if (kv::Input::getKeyUp(kv::Key::E) || promptTapped()) Activate();
}

void LeverLogic::Activate() {
  // Both flags are needed: canActivate stops lateUpdate at once, and finish keeps onBecameVisible
  // from arming the lever again.
  canActivate = false;
  finish = true;
  if (kv::Animator* lever = LeverAnimator.get()) lever->setTrigger(kLeverTrigger);
  if (kv::Animator* statue = StatueAnimatorToEnable.get()) statue->setTrigger(kStatueTrigger);
  if (auto* sound = getComponent<kv::AudioSource>()) sound->play();
  showPrompt(false);
}

void LeverLogic::showPrompt(bool shown) {
  kv::SceneObject* prompt = PopUp.get();
  // Only the prompt's renderer is switched, not its object, and promptShown reads that same flag
  // back.
  if (auto* look = prompt ? prompt->getComponent<kv::Renderer>() : nullptr) look->setEnabled(shown);
}

bool LeverLogic::promptShown() const {
  const kv::SceneObject* prompt = PopUp.get();
  const auto* look = prompt ? prompt->getComponent<kv::Renderer>() : nullptr;
  return look && look->enabled();
}

bool LeverLogic::promptTapped() const {
  if (!promptShown() || kv::Input::touchCount() == 0) return false;
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return false;
  // promptShown has already established that the prompt and its renderer exist, so neither is
  // checked again here.
  const kv::Bounds box = PopUp->getComponent<kv::Renderer>()->bounds();
  // Starting from an inverted, infinite box lets the first corner set both limits.
  kv::Vec2 low{INFINITY}, high{-INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner choose the signs: corner 5 (binary 101) gives (+1, -1, +1). All
    // eight are projected because any of them may be outermost on screen.
    const kv::Vec3 offset{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                          corner & 4 ? 1.0f : -1.0f};
    const kv::Vec3 pixel = camera->worldToScreenPoint(box.center + offset * box.extents);
    low = glm::min(low, kv::Vec2(pixel));
    high = glm::max(high, kv::Vec2(pixel));
  }
  // A box spanning 100 to 140 pixels on one axis accepts touches from 76 to 164.
  low -= kTapSlack;
  high += kTapSlack;
  for (int i = 0; i < kv::Input::touchCount(); ++i) {
    const kv::Touch touch = kv::Input::getTouch(i);
    // Only a lifted finger counts, matching the key, which also acts on release.
    if (touch.phase != kv::TouchPhase::Ended) continue;
    if (glm::all(glm::greaterThanEqual(touch.position, low)) &&
        glm::all(glm::lessThanEqual(touch.position, high))) {
      return true;
    }
  }
  return false;
}

}  // namespace game
