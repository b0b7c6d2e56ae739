/*
 * Counts up a timer every frame and, once target yields a ship, takes a pooled shot and sets it up
 * as aimed or drifting. Guns of both kinds draw on the same named pool, so a shot may arrive set
 * up the other way; aim and drift each undo what the other did.
 */
#include "game/enemies/EnemyShoot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/common/Tags.h"
#include "game/enemies/EnemyBulletSpeed.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/run/PlayerController.h"
#include "game/run/ShipSpeed.h"
#include "game/stage/GenericObstacleMove.h"

namespace game {
namespace {

const kv::Name kShotPool{"EnemyShotPool"};
// A gun this close ahead of the ship (or behind it) would shoot it point-blank.
constexpr float kHoldFireDistance = 3.0f;

}  // namespace

void EnemyShoot::describe(kv::FieldList& fields) {
  fields.KV_FIELD(pc)
      .KV_FIELD(ShotPool)
      .KV_FIELD(reloadTime)
      .KV_FIELD(shotSpeed)
      .KV_FIELD(timeSinceLastFire)
      .KV_FIELD(shotPosition)
      .KV_FIELD(aimAtPlayer);
}

void EnemyShoot::start() {
  pc = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  ShotPool = kv::Ref<GenericObjectPooler>(GenericObjectPooler::Named(kShotPool));
}

// The timer runs on while other conditions forbid firing, so a gun that has waited long enough
// fires on the first frame it may.
const PlayerController* EnemyShoot::target() const {
  const auto* renderer = getComponent<kv::Renderer>();
  if (!renderer || !renderer->isVisible()) return nullptr;
  const kv::SceneObject* ship = pc.get();
  const auto* controller = ship ? ship->getComponent<PlayerController>() : nullptr;
  if (!controller || controller->isDead || controller->isDying) return nullptr;
  if (isSpeeding(*ship)) return nullptr;
  return timeSinceLastFire > reloadTime ? controller : nullptr;
}

void EnemyShoot::update() {
  timeSinceLastFire += kv::Time::deltaTime();
  const PlayerController* ship = target();
  if (!ship) return;
  GenericObjectPooler* pool = ShotPool.get();
  kv::SceneObject* shot = pool ? pool->Gimme() : nullptr;
  if (!shot) return;  // none free: the timer keeps running and the next frame tries again
  timeSinceLastFire = 0.0f;
  const kv::Vec3 gun = transform().position();
  // The timer is already reset, so a held shot costs a full reload. A gun at x 10 holds against a
  // ship at 8, as 2 is under 3; behind the ship the difference is negative and holds too.
  if (gun.x - ship->transform().position().x < kHoldFireDistance) {
    pool->DestroyObjectPool(*shot);
    return;
  }
  shot->transform().setPosition(gun);
  if (aimAtPlayer) {
    aim(*shot, *ship);
  } else {
    drift(*shot);
  }
}

void EnemyShoot::aim(kv::SceneObject& shot, const PlayerController& ship) {
  const kv::Vec3 from = transform().position() + shotPosition;
  shot.transform().setPosition(from);
  auto* body = shot.getComponent<kv::Rigidbody>();
  if (!body) body = shot.addComponent<kv::Rigidbody>();
  body->useGravity = false;
  body->setPosition(from);
  const kv::Vec3 towards = ship.transform().position() - from;
  const float distance = glm::length(towards);
  // Flight speed 20 with shotSpeed 1.75 gives 17.5 units per second. Clearing y below slows a shot
  // fired across heights: at speed 10, an offset of (-3, -4, 0) leaves 6 along negative x.
  const float speed = ship.flightSpeed * 0.5f * shotSpeed;
  kv::Vec3 velocity = distance > 0.0f ? towards / distance * speed : kv::Vec3(0.0f);
  // Shots fly level: the ship never changes height.
  velocity.y = 0.0f;
  body->setVelocity(velocity);
  if (auto* move = shot.getComponent<GenericObstacleMove>()) move->setEnabled(false);
  if (!shot.getComponent<EnemyBulletSpeed>()) shot.addComponent<EnemyBulletSpeed>();
}

void EnemyShoot::drift(kv::SceneObject& shot) {
  kv::World& w = world();
  // Left in place, these would keep a reused shot flying on its old velocity and sweep it aside.
  if (auto* body = shot.getComponent<kv::Rigidbody>()) w.destroy(body);
  if (auto* hurry = shot.getComponent<EnemyBulletSpeed>()) w.destroy(hurry);
  if (auto* move = shot.getComponent<GenericObstacleMove>()) {
    move->setEnabled(true);
    move->SpeedModifier = shotSpeed;
  }
}

}  // namespace game
