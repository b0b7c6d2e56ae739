/*
 * Times a boss's volleys and builds each from one kind of shot. update() counts the time, picks a
 * pattern by sector and calls it through shotMethods; the patterns go through singleShot() or
 * singleShotAimed(), which both get their copy from createShot() and then give it a body, a
 * velocity and an EnemyShotBehaviour. The ship is looked up again through its reference at each
 * use, so every step copes with its absence.
 */
#include "game/enemies/BossShoot.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"
#include "game/enemies/EnemyShotBehaviour.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

kv::Rigidbody& bodyOf(kv::SceneObject& shot) {
  // Reuses the body a shot already has, so a second call for the same shot reaches the same body.
  auto* body = shot.getComponent<kv::Rigidbody>();
  if (!body) body = shot.addComponent<kv::Rigidbody>();
  body->useGravity = false;
  return *body;
}

}  // namespace

void BossShoot::describe(kv::FieldList& fields) {
  fields.KV_FIELD(pc)
      .KV_FIELD(reloadTime)
      .KV_FIELD(shotSpeed)
      .KV_FIELD(timeSinceLastFire)
      .KV_FIELD(shotPosition);
}

// Sector 7 gives 2, the straight and aimed pair; sector 12 gives 4, the fan with the slow centre.
int BossShoot::volleyForSector(int sector) {
  if (sector <= 5) return 0;
  if (sector <= 10) return 2;
  if (sector <= 15) return 4;
  return -1;
}

void BossShoot::start() {
  pc = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  // The order is part of the contract with volleyForSector(): moving an entry changes what a
  // sector fires.
  shotMethods = {
      [](BossShoot& gun) { gun.singleShot(); },      [](BossShoot& gun) { gun.singleShotAimed(); },
      [](BossShoot& gun) { gun.singleShotCombo(); }, [](BossShoot& gun) { gun.fanShot(); },
      [](BossShoot& gun) { gun.fanShotSlowPoke(); }, [](BossShoot& gun) { gun.fanShotSlowPokes(); },
  };
}

const PlayerController* BossShoot::ship() const {
  const kv::SceneObject* player = pc.get();
  return player ? player->getComponent<PlayerController>() : nullptr;
}

void BossShoot::update() {
  const PlayerController* target = ship();
  if (!target) return;
  timeSinceLastFire += kv::Time::deltaTime();
  // The clock above runs on while the ship is dying, but no volley leaves. With the default values
  // it starts at 0.5 of 2 seconds, so the first volley comes after about 1.5.
  if (target->isDead || target->isDying || !(timeSinceLastFire > reloadTime) || !shot) return;
  timeSinceLastFire = 0.0f;
  int volley = volleyForSector(LevelRuntime::currentSector);
  // The upper bound is taken as exclusive: the draw must stay within 0 to 5 to index the array.
  if (volley < 0) volley = kv::Random::range(0, static_cast<int>(kVolleyCount));
  if (Volley fire = shotMethods[static_cast<std::size_t>(volley)]) fire(*this);
}

// Shot speed is a multiple of the ship's flight speed: 20 times the default 1.75 gives 35. Without
// a ship it is 0.
float BossShoot::shotSpeedNow() const {
  const PlayerController* target = ship();
  return (target ? target->flightSpeed : 0.0f) * shotSpeed;
}

kv::SceneObject* BossShoot::createShot() {
  const kv::SceneObject* original = shot.get();
  if (!original) return nullptr;
  const kv::Vec3 boss = transform().position();
  // The height comes from kShotHeight and not from the boss, so a boss that bobs up and down still
  // fires from one level.
  kv::SceneObject* made = world().instantiate(
      *original, kv::Vec3(boss.x, kShotHeight, boss.z) + shotPosition, transform().localRotation());
  // Shots leave from inside the boss's outline: the two never push each other.
  auto* own = getComponent<kv::Collider>();
  auto* flying = made->getComponent<kv::Collider>();
  if (own && flying) kv::Physics::ignoreCollision(*own, *flying);
  return made;
}

kv::SceneObject* BossShoot::singleShot() {
  kv::SceneObject* fired = createShot();
  if (!fired) return nullptr;
  kv::Rigidbody& body = bodyOf(*fired);
  body.setPosition(fired->transform().position());
  body.setVelocity(kv::Vec3(-1.0f, 0.0f, 0.0f) * shotSpeedNow());
  fired->addComponent<EnemyShotBehaviour>();
  return fired;
}

kv::SceneObject* BossShoot::singleShotAimed() {
  kv::SceneObject* fired = createShot();
  if (!fired) return nullptr;
  kv::Rigidbody& body = bodyOf(*fired);
  const kv::Vec3 from = fired->transform().position();
  body.setPosition(from);
  const PlayerController* target = ship();
  const kv::Vec3 towards = target ? target->transform().position() - from : kv::Vec3(0.0f);
  const float distance = glm::length(towards);
  // An aimed shot gets half the straight speed along the line to the ship. At distance 0 the zero
  // vector is kept, which avoids dividing by zero.
  kv::Vec3 velocity = distance > 0.0f ? towards / distance * (shotSpeedNow() * 0.5f) : towards;
  // Aimed shots fly level: the ship never changes height.
  velocity.y = 0.0f;
  body.setVelocity(velocity);
  fired->addComponent<EnemyShotBehaviour>();
  return fired;
}

void BossShoot::singleShotCombo() {
  singleShot();
  singleShotAimed();
}

void BossShoot::singleShotAt(const kv::Vec3& velocity) {
  // singleShot() has already set the straight velocity; it is replaced here before the shot has
  // moved.
  if (kv::SceneObject* fired = singleShot()) bodyOf(*fired).setVelocity(velocity);
}

void BossShoot::fanShot() {
  const float m = shotSpeedNow();
  singleShot();
  // The squares of the sine and cosine add up to 1, so side shots are as fast as the straight one:
  // at m = 10 the velocity is about 9.85 left and 1.74 sideways.
  singleShotAt({-m * kCos10, 0.0f, -m * kSin10});
  singleShotAt({-m * kCos10, 0.0f, m * kSin10});
}

void BossShoot::fanShotSlowPoke() {
  const float m = shotSpeedNow();
  singleShotAt({-m * 0.5f, 0.0f, 0.0f});  // the centre shot, at half speed
  singleShotAt({-m * kCos10, 0.0f, -m * kSin10});
  singleShotAt({-m * kCos10, 0.0f, m * kSin10});
}

void BossShoot::fanShotSlowPokes() {
  const float m = shotSpeedNow();
  singleShot();
  singleShotAt({-m * kCos10, 0.0f, -m * kSin10});
  singleShotAt({-m * kCos10, 0.0f, m * kSin10});
  // The inner pair at m = 10 flies about 4.98 left and 0.44 sideways, so it trails behind the
  // outer three.
  singleShotAt({-(m / 2.0f) * kCos5, 0.0f, (m / 2.0f) * kSin5});
  singleShotAt({-(m / 2.0f) * kCos5, 0.0f, -(m / 2.0f) * kSin5});
}

}  // namespace game
