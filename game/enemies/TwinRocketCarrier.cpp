/*
 * Runs two repeating timers, one per side, that end in the same fire(). Each update() decides
 * whether a shot is allowed and leaves the answer in `isActive`, which fire() reads when a timer
 * goes off. A shot loads the missile template, lets the derived class place the copy, hides the
 * side's rocket, sets the missile's velocity and finally calls the derived class's hooks.
 */
#include "game/enemies/TwinRocketCarrier.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/common/Tags.h"
#include "game/enemies/EnemyShotBehaviour.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

constexpr const char* kRocketNames[] = {"RocketLeft", "RocketRight"};

// A ship that is missing, dead or still dying gives null, so callers need only one check.
const PlayerController* livingShip(const kv::SceneObject* ship) {
  const auto* controller = ship ? ship->getComponent<PlayerController>() : nullptr;
  if (!controller || controller->isDead || controller->isDying) return nullptr;
  return controller;
}

}  // namespace

void TwinRocketCarrier::describe(kv::FieldList& fields) {
  fields.KV_FIELD(player)
      .KV_FIELD(lr)
      .KV_FIELD(rr)
      .KV_FIELD(isActive)
      .KV_FIELD(shotSpeed)
      .KV_FIELD(aimAtPlayer)
      .KV_METHOD(FireLeftRocket)
      .KV_METHOD(FireRightRocket)
      .KV_METHOD(EnableLeftRocket)
      .KV_METHOD(EnableRightRocket);
}

void TwinRocketCarrier::start() {
  player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
}

void TwinRocketCarrier::onEnable() {
  // Left turns fall at 1, 7 and 13 s, right ones at 3, 9 and 15 s. A rocket is back 4 s after its
  // turn, so the left one returns at 5 s, ahead of its next turn at 7.
  invokeRepeating(&TwinRocketCarrier::FireLeftRocket, kLeftFirstDelay, kFiringPeriod);
  invokeRepeating(&TwinRocketCarrier::FireRightRocket, kRightFirstDelay, kFiringPeriod);
}

void TwinRocketCarrier::onDisable() {
  cancelInvoke(&TwinRocketCarrier::FireLeftRocket);
  cancelInvoke(&TwinRocketCarrier::FireRightRocket);
}

void TwinRocketCarrier::update() {
  const PlayerController* ship = livingShip(player.get());
  const auto* renderer = getComponent<kv::Renderer>();
  isActive = ship && renderer && renderer->isVisible() &&
             transform().position().x - ship->transform().position().x >= kLeadNeeded;
}

void TwinRocketCarrier::FireLeftRocket() {
  fire(Side::Left);
}

void TwinRocketCarrier::FireRightRocket() {
  fire(Side::Right);
}

void TwinRocketCarrier::EnableLeftRocket() {
  showRocket(Side::Left, true);
}

void TwinRocketCarrier::EnableRightRocket() {
  showRocket(Side::Right, true);
}

kv::Transform* TwinRocketCarrier::rocket(Side side) const {
  return transform().find(kRocketNames[side == Side::Left ? 0 : 1]);
}

void TwinRocketCarrier::showRocket(Side side, bool shown) {
  kv::Transform* child = rocket(side);
  if (auto* renderer = child ? child->object().getComponent<kv::Renderer>() : nullptr) {
    renderer->setEnabled(shown);
  }
}

void TwinRocketCarrier::fire(Side side) {
  // Fired or skipped, the rocket is back on its rail a while later.
  invoke(side == Side::Left ? &TwinRocketCarrier::EnableLeftRocket
                            : &TwinRocketCarrier::EnableRightRocket,
         kRocketBackAfter);
  // Checked again here because `isActive` dates from the last update(), and the ship's speed and
  // position are needed below.
  const PlayerController* ship = livingShip(player.get());
  kv::Transform* child = rocket(side);
  if (!isActive || !ship || !child) return;
  const kv::SceneObject* original = kv::Resources::current().loadTemplate(kMissileTemplate);
  if (!original) return;  // reported by the loader
  kv::SceneObject* missile = world().instantiate(*original);
  // Placing comes before aiming: the body's position and the direction to the ship are both taken
  // from where the missile stands now.
  placeMissile(*missile, *child);
  (side == Side::Left ? lr : rr) = kv::Ref<kv::SceneObject>(missile);
  showRocket(side, false);

  // The missile leaves from inside its carrier's outline: the two never push each other.
  auto* own = getComponent<kv::Collider>();
  auto* flying = missile->getComponent<kv::Collider>();
  if (own && flying) kv::Physics::ignoreCollision(*own, *flying);

  auto* body = missile->getComponent<kv::Rigidbody>();
  if (!body) body = missile->addComponent<kv::Rigidbody>();
  body->useGravity = false;
  body->setPosition(missile->transform().position());
  const float speed = ship->flightSpeed * shotSpeed;
  if (aimAtPlayer) {
    const kv::Vec3 towards = ship->transform().position() - missile->transform().position();
    const float distance = glm::length(towards);
    // Dividing by the distance keeps the speed independent of range: from (10, 0, 3) to a ship at
    // (6, 0, 0), `towards` is (-4, 0, -3) and the distance 5, so a speed of 10 gives (-8, 0, -6).
    // A distance of zero has no direction: the missile then gets no velocity and keeps its placed
    // rotation.
    kv::Vec3 velocity = distance > 0.0f ? towards / distance * speed : kv::Vec3(0.0f);
    // Missiles fly level: the ship never changes height.
    velocity.y = 0.0f;
    body->setVelocity(velocity);
    if (distance > 0.0f) {
      const kv::Quat facing = kv::lookRotation(towards / distance, kv::kForward);
      missile->transform().setRotation(facing);
      body->setRotation(facing);
    }
  } else {
    // Unaimed missiles fly straight along -x, the side the ship is on.
    body->setVelocity(kv::Vec3(-speed, 0.0f, 0.0f));
  }
  if (marksMissile()) missile->addComponent<EnemyShotBehaviour>();
  launched();
}

}  // namespace game
