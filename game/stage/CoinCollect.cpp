#include "game/stage/CoinCollect.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/common/Tags.h"
#include "game/effects/BounceSquish.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

constexpr float kReach = 2.0f;
constexpr float kRise = 2.0f;
constexpr float kCoinScale = 0.5f;
constexpr float kCollectedScale = 0.4f;
constexpr float kCollectedSpin = 5.0f;
constexpr float kShowCollected = 1.0f;

std::vector<kv::Collider*>& nearbyScratch() {
  static std::vector<kv::Collider*> colliders;
  return colliders;
}

std::vector<BounceSquish*>& bouncesScratch() {
  static std::vector<BounceSquish*> bounces;
  return bounces;
}

}  // namespace

void CoinCollect::describe(kv::FieldList& fields) {
  fields.KV_FIELD(isCollected).KV_METHOD(DisableCoin);
}

void CoinCollect::setSpinSpeed(float speed) {
  if (auto* spin = getComponent<kv::Animator>()) spin->setSpeed(speed);
}

void CoinCollect::onEnable() {
  transform().setLocalScale(kv::Vec3(kCoinScale));
  if (auto* box = getComponent<kv::BoxCollider>()) box->setEnabled(true);
  setSpinSpeed(1.0f);
}

void CoinCollect::update() {
  if (isCollected) return;
  std::vector<kv::Collider*>& nearby = nearbyScratch();
  kv::Physics::overlapSphere(transform().position(), kReach, nearby);
  for (const kv::Collider* collider : nearby) {
    const kv::SceneObject& other = collider->object();
    if (other.compareTag(tags::Player) || other.compareTag(tags::Shield)) {
      // One collection, however many of the ship's colliders are in reach.
      collect();
      return;
    }
  }
}

void CoinCollect::collect() {
  isCollected = true;
  if (auto* sound = getComponent<kv::AudioSource>()) sound->play();
  setSpinSpeed(kCollectedSpin);
  kv::Vec3 at = transform().position();
  heightBeforeCollection_ = at.y;
  at.y += kRise;
  transform().setPosition(at);
  transform().setLocalScale(kv::Vec3(kCollectedScale));
  ++PlayerController::coinsCollected;
  invoke(&CoinCollect::DisableCoin, kShowCollected);
}

void CoinCollect::DisableCoin() {
  // Back to exactly the height it had, whatever rounding the rise and fall would bring.
  kv::Vec3 at = transform().position();
  at.y = isCollected ? heightBeforeCollection_ : at.y - kRise;
  transform().setPosition(at);
  object().setActive(false);
}

void CoinCollect::onDisable() {
  setSpinSpeed(1.0f);
  isCollected = false;
  // Switched off some other way (its formation left the screen), the coin may be handed out
  // again within the second; the pending switch-off must not catch it in its new use.
  cancelInvoke(&CoinCollect::DisableCoin);
  // A coin is not an enemy, so nothing else strips the bounce a formation gave it for one use.
  std::vector<BounceSquish*>& bounces = bouncesScratch();
  bounces.clear();
  object().getComponents(bounces);
  for (BounceSquish* bounce : bounces) world().destroy(bounce);
}

}  // namespace game
