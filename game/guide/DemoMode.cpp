#include "game/guide/DemoMode.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"
#include "game/run/Spaceship.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/PowerupPickup.h"
#include "game/stage/StageAnimTexture.h"

namespace game {
namespace {

constexpr float kChoosePeriod = 1.0f;
constexpr float kStagePeriod = 10.0f;
// The stretch a player watches: from the ship to beyond where things appear, across the lane.
constexpr float kLookBehind = 2.0f;
constexpr float kLookAhead = 22.0f;
constexpr float kLookHalfWidth = 10.0f;
constexpr float kLookHalfHeight = 5.0f;
// A wandering ship tries this many points before it settles for one in the way.
constexpr int kWanderTries = 4;
// The roll of a player's ship at full steer, reached at this sideways speed.
constexpr float kBankDegrees = 35.0f;
constexpr float kFullBankSpeed = 4.0f;
constexpr float kBankResponse = 6.0f;

}  // namespace

void DemoMode::describe(kv::FieldList& fields) {
  fields.KV_FIELD(moveToPoint).KV_METHOD(SetMoveTo).KV_METHOD(ResetUVOffset);
}

void DemoMode::start() {
  DemoModeOn = true;
  moveToPoint = transform().position();
  lastZ_ = moveToPoint.z;
  if (const auto* controller = getComponent<PlayerController>()) b = controller->boundary;
  keepShielded();
  invokeRepeating(&DemoMode::SetMoveTo, kChoosePeriod, kChoosePeriod);
  invokeRepeating(&DemoMode::ResetUVOffset, kStagePeriod, kStagePeriod);
}

void DemoMode::keepShielded() {
  if (keptComponent<PowerupInvincible>(object())) return;
  object().addComponent<PowerupInvincible>()->invincibleTime = kShieldSeconds;
}

void DemoMode::update() {
  const float dt = kv::Time::deltaTime();
  const kv::Vec3 at = transform().position();
  // Eases in: each frame the ship covers the frame's share of what is left.
  const kv::Vec3 next = kv::lerp(at, moveToPoint, std::clamp(dt, 0.0f, 1.0f));
  transform().setPosition(next);
  if (dt > 0.0f) bank((next.z - lastZ_) / dt);
  lastZ_ = next.z;
  keepShielded();
}

void DemoMode::bank(float sidewaysSpeed) {
  // Towards +z the ship rolls one way, towards -z the other, as under a player's finger.
  const float steer = std::clamp(sidewaysSpeed / kFullBankSpeed, -1.0f, 1.0f);
  const kv::Quat level = kv::eulerToQuat({0.0f, 90.0f, kBankDegrees * steer});
  const float response = std::clamp(kv::Time::deltaTime() * kBankResponse, 0.0f, 1.0f);
  transform().setRotation(kv::slerp(transform().rotation(), level, response));
}

void DemoMode::fixedUpdate() {
  if (auto* guns = getComponent<Spaceship>()) guns->Fire();
}

void DemoMode::SetMoveTo() {
  const kv::Vec3 at = transform().position();
  const kv::Vec3 centre{at.x + (kLookAhead - kLookBehind) * 0.5f, at.y, 0.0f};
  const kv::Vec3 half{(kLookAhead + kLookBehind) * 0.5f, kLookHalfHeight, kLookHalfWidth};
  kv::Physics::overlapBox(centre, half, kv::kIdentityRotation, seen_);
  lanes_.look(seen_, at, b.zMin, b.zMax);
  pickups_.clear();  // the lookup adds to what the list holds
  world().findObjectsOfType(pickups_);
  for (const PowerupPickup* pickup : pickups_) {
    if (!pickup->ignoreCollision) lanes_.addPickup(pickup->transform().position(), at);
  }

  float z = lanes_.best(moveToPoint.z);
  if (z == moveToPoint.z) {
    // Nothing to go for: wander, where nothing is in the way.
    for (int attempt = 0; attempt < kWanderTries; ++attempt) {
      z = kv::Random::range(b.zMin, b.zMax);
      if (!lanes_.blocked(z)) break;
    }
  }
  moveToPoint = {kv::Random::range(0.5f * b.xMin, 0.5f * b.xMax), b.yMin, z};
}

void DemoMode::ResetUVOffset() {
  if (auto* stage = findComponent<StageAnimTexture>(world(), names::Stage)) stage->ResetOffset();
}

void DemoMode::onDestroy() {
  DemoModeOn = false;
  if (auto* shield = keptComponent<PowerupInvincible>(object())) world().destroy(shield);
}

}  // namespace game
