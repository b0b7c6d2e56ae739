/*
 * Steers a missile at one enemy and blows it up on contact. awake() gives up at once if the first
 * search finds nothing, fixedUpdate() turns towards the target or calls LockTarget() for a new
 * one, and lateUpdate() looks for contact. nearestEnemy is the result of the last search, target
 * the enemy being chased. The chased enemy carries isCurrentlyTargeted, which has to be cleared
 * whenever the missile lets it go.
 */
#include "game/run/HomingMissile.h"

#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/RestartParticles.h"
#include "game/common/Tags.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

const kv::Name kRocketExplosionPool{"RocketExplosionPool"};
// The missile flies along its right-hand axis; a look rotation points its forward axis.
const kv::Quat kForwardToRight = kv::eulerToQuat({0.0f, -90.0f, 0.0f});

void ignoreEachOther(kv::Collider& own, const kv::SceneObject& other) {
  // Kept between calls to reuse its memory, which means the function must not be entered from two
  // threads.
  static std::vector<kv::Collider*> colliders;
  colliders.clear();
  other.getComponentsInChildren(colliders, true);
  for (kv::Collider* collider : colliders) kv::Physics::ignoreCollision(own, *collider);
}

}  // namespace

void HomingMissile::describe(kv::FieldList& fields) {
  fields.KV_FIELD(visibility)
      .KV_FIELD(launchSpeed)
      .KV_FIELD(maxSpeed)
      .KV_FIELD(rotationSpeed)
      .KV_FIELD(speed)
      .KV_FIELD(isLaunched);
}

void HomingMissile::awake() {
  body_ = getComponent<kv::Rigidbody>();
  kv::World& w = world();
  const kv::SceneObject* player = w.findWithTag(tags::Player);
  // Without a player the search is skipped here, and the first LockTarget() does it instead.
  if (!player) return;
  if (auto* own = getComponent<kv::Collider>()) {
    ignoreEachOther(*own, *player);
    if (const kv::SceneObject* plane = w.find(names::DragPlane)) ignoreEachOther(*own, *plane);
  }
  // This only checks that there is something to chase. The lock itself, with its sound and its
  // mark on the enemy, is made in LockTarget() from the first physics step.
  FindNearestEnemy();
  if (!nearestEnemy) {
    endTrail();
    destroySelf();
  }
}

void HomingMissile::start() {
  speed = launchSpeed;
  // The launch speed sets the pace for the first second; after that the ship's speed does, once a
  // second.
  invokeRepeating(&HomingMissile::UpdateSpeed, 1.0f, 1.0f);
}

void HomingMissile::UpdateSpeed() {
  const PlayerController* ship = findShipController(world());
  if (!ship) return;
  // With a ship at 10 the missile drops to 10 and climbs again towards 20, until the next call a
  // second later.
  speed = ship->flightSpeed;
  maxSpeed = 2.0f * ship->flightSpeed;
}

void HomingMissile::fixedUpdate() {
  // Closes a share of the gap each step: with steps of 0.02 s, a missile at 10 heading for 20 goes
  // to 10.2.
  speed = kv::lerp(speed, maxSpeed, kv::Time::fixedDeltaTime());
  kv::Rigidbody* body = body_.get();
  const Enemy* chased = target.get();
  // An enemy that is switched off can still be referenced, so being active is checked as well.
  if (chased && chased->object().activeInHierarchy()) {
    const kv::Vec3 towards = chased->transform().position() - transform().position();
    // The right-hand factor acts first: it turns the missile's right-hand axis onto forward, which
    // the look rotation then points at the enemy.
    _lookRotation = kv::lookRotation(towards) * kForwardToRight;
    if (body) body->rotateTowards(_lookRotation, rotationSpeed);
  } else {
    LockTarget();
  }
  // Rewritten every step along the nose, so a turn of the body bends the flight path and outside
  // pushes do not last.
  if (body) body->setVelocity((body->rotation() * kv::kRight) * speed);
}

void HomingMissile::lateUpdate() {
  static std::vector<kv::Collider*> nearby;
  kv::Physics::overlapSphere(transform().position(), kBlastRadius, nearby);
  for (kv::Collider* collider : nearby) {
    kv::SceneObject& other = collider->object();
    // The Enemy has to sit on the same object as the collider to take damage. Obstacles and poles
    // only set the missile off.
    Enemy* enemy = other.getComponent<Enemy>();
    if (!enemy && !other.compareTag(tags::Obstacle) && !other.compareTag(tags::Pole)) continue;
    if (enemy) enemy->AddDamage(kDamage, true);
    DestroyMissile();
  }
}

void HomingMissile::FindNearestEnemy() {
  nearestEnemy = {};
  // The old claim is dropped before the search; LockTarget() marks whichever enemy it then takes.
  if (Enemy* locked = target.get()) locked->isCurrentlyTargeted = false;
  static std::vector<Enemy*> enemies;
  enemies.clear();
  world().findObjectsOfType(enemies);
  const kv::Vec3 here = transform().position();
  float nearest = std::numeric_limits<float>::infinity();
  for (Enemy* enemy : enemies) {
    const kv::Vec3 there = enemy->transform().position();
    const kv::Vec3 offset = there - here;
    // Squared distances sort in the same order as real ones and need no square root.
    const float distanceSquared = glm::dot(offset, offset);
    // Once launched the missile takes the nearest enemy of any kind, even behind it, rather
    // than fly on with nothing to chase.
    const bool eligible = isLaunched || (enemy->isTargetable && there.x > here.x);
    if (eligible && distanceSquared < nearest) {
      nearest = distanceSquared;
      nearestEnemy = enemy;
    }
  }
}

void HomingMissile::LockTarget() {
  FindNearestEnemy();
  if (Enemy* found = nearestEnemy.get()) {
    const float distance = glm::distance(found->transform().position(), transform().position());
    // The range counts only for the first attempt. With visibility 10, an enemy 12 units away is
    // passed over once, but isLaunched is set below, so the next physics step takes the nearest
    // enemy at whatever distance.
    if (distance < visibility || isLaunched) {
      target = found;
      found->isCurrentlyTargeted = true;
      // One audio source serves every later lock of this missile.
      if (!lockSound_) {
        kv::AudioSource* source = object().addComponent<kv::AudioSource>();
        source->volume = kLockVolume;
        lockSound_ = source;
      }
      const kv::AudioClip* clip = kv::AudioClip::load(kLockSound);
      if (kv::AudioSource* source = lockSound_.get(); source && clip) source->playOneShot(*clip);
    }
  } else {
    endTrail();
    destroySelf();
  }
  isLaunched = true;
}

void HomingMissile::DestroyMissile() {
  if (GenericObjectPooler* pool = GenericObjectPooler::Named(kRocketExplosionPool)) {
    if (kv::SceneObject* explosion = pool->Gimme()) {
      explosion->transform().setPositionAndRotation(transform().position(), transform().rotation());
      restartParticles(*explosion);
    }
  }
  endTrail();
  releaseTarget();
  destroySelf();
}

// Off screen the missile goes without an explosion, but the enemy's mark and the trail are still
// taken care of.
void HomingMissile::onBecameInvisible() {
  releaseTarget();
  endTrail();
  destroySelf();
}

void HomingMissile::releaseTarget() {
  if (Enemy* locked = target.get()) locked->isCurrentlyTargeted = false;
}

void HomingMissile::endTrail() {
  kv::ParticleSystem* trail = nullptr;
  for (const kv::Transform* child : transform().children()) {
    trail = child->object().getComponentInChildren<kv::ParticleSystem>(true);
    if (trail) break;
  }
  if (!trail) return;
  // Detached before the missile is destroyed, since children go with their parent. It keeps its
  // place in the world, stops emitting, and is removed once the last smoke has had time to fade.
  trail->transform().setParent(nullptr, true);
  trail->stop();
  world().destroy(&trail->object(), kTrailFadeSeconds);
}

void HomingMissile::destroySelf() {
  world().destroy(&object());
}

}  // namespace game
