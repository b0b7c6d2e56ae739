/*
 * Changes the ship and the stage for a limited time, then undoes it. start() first records the
 * present values, then the Burst routine waits briefly, applies the changes and schedules
 * StopSpeedPowerup. That call and onDestroy() both lead to restore(), whose work runs at most
 * once, and only if the originals were recorded. The recording has to come before any change,
 * because the fields filled there are what restore() writes back.
 */
#include "game/stage/PowerupSpeed.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/CameraShake.h"
#include "game/run/EngineFlames.h"
#include "game/run/PlayerController.h"
#include "game/run/ShipAudio.h"
#include "game/run/SpeedBoost.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/TempSourceMover.h"

namespace game {
namespace {

constexpr float kSecondsBeforeTheBurst = 0.05f;
constexpr float kBurstSpawnTime = 0.3f;
constexpr float kShakeAmount = 0.15f;
// The shield outlasts the burst by a second, so the ship is not hit as it slows down.
constexpr float kShieldAfterBurst = 1.0f;

MasterEnemyCreator* director() {
  return findComponent<MasterEnemyCreator>(kv::World::current(), names::MasterEnemyCreator);
}

// Takes a null ship, so player.get() can be passed on unchecked.
PlayerController* controllerOf(const kv::SceneObject* ship) {
  return ship ? ship->getComponent<PlayerController>() : nullptr;
}

void setColliderEnabled(const kv::SceneObject* ship, bool enabled) {
  if (auto* collider = ship ? ship->getComponent<kv::Collider>() : nullptr) {
    collider->setEnabled(enabled);
  }
}

// One list kept between sweeps, so its storage is reused. Whoever fills it must clear it first,
// and its pointers are meant for that sweep alone.
std::vector<kv::SceneObject*>& spawnPointsScratch() {
  static std::vector<kv::SceneObject*> spawnPoints;
  return spawnPoints;
}

}  // namespace

void PowerupSpeed::describe(kv::FieldList& fields) {
  fields.KV_FIELD(startFlightSpeed)
      .KV_FIELD(enemyMoveSpeed)
      .KV_FIELD(enabledTime)
      .KV_FIELD(boostSpeed)
      .KV_FIELD(player)
      .KV_FIELD(originalMinEngineSize)
      .KV_FIELD(originalMaxEngineSize)
      .KV_FIELD(originalMinEnergy)
      .KV_FIELD(originalMaxEnergy)
      .KV_FIELD(originalSpawnTime)
      .KV_METHOD(StopSpeedPowerup);
}

void PowerupSpeed::start() {
  // On the guide screen nothing is recorded or started, so started_ stays false and a later
  // restore() returns at once.
  if (world().find(names::GuideScreen)) return;
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  player = kv::Ref<kv::SceneObject>(ship);
  if (!ship) return;
  storeOriginals(*ship);
  started_ = true;
  startRoutine(Burst());
}

// The live flame values are read first, and a running boost's stored ones then replace them, since
// the live ones are already boosted. If the ship flew at 10 before a boost took it to 20,
// startFlightSpeed becomes 10.
void PowerupSpeed::storeOriginals(kv::SceneObject& ship) {
  if (enabledTime > 0.0f) {
    if (const std::optional<FlameShape> flames = EngineFlames::read(ship)) {
      originalMinEngineSize = flames->minSize;
      originalMaxEngineSize = flames->maxSize;
      originalMinEnergy = flames->minLifetime;
      originalMaxEnergy = flames->maxLifetime;
      flamesStored_ = true;
    }
  }
  SpeedBoost* boost = ship.getComponent<SpeedBoost>();
  // A boost that has not started yet holds nothing to take over; the ship's own values serve.
  if (boost && boost->isBoosting()) {
    startFlightSpeed = boost->startFlightSpeed;
    originalMinEngineSize = boost->originalMinEngineSize;
    originalMaxEngineSize = boost->originalMaxEngineSize;
    originalMinEnergy = boost->originalMinEnergy;
    originalMaxEnergy = boost->originalMaxEnergy;
    flamesStored_ = true;
    originalSpawnTime = boost->originalSpawnTime;
  } else {
    if (const PlayerController* controller = controllerOf(&ship)) {
      startFlightSpeed = controller->flightSpeed;
    }
    if (const MasterEnemyCreator* spawner = director()) originalSpawnTime = spawner->SpawnTime;
  }
  // The boost goes only after its stored values have been copied, and it goes even if it was not
  // boosting.
  if (boost) world().destroy(boost);
}

kv::Routine PowerupSpeed::Burst() {
  co_await kv::WaitSeconds{kSecondsBeforeTheBurst};
  if (MasterEnemyCreator* spawner = director()) spawner->SpawnTime = kBurstSpawnTime;
  // Fetched after the wait, since the ship may have gone in the meantime; the steps below allow
  // for null.
  kv::SceneObject* ship = player.get();
  // With an enabledTime of zero or less, the shake, collider, sound and flames are left alone,
  // while the sweep, shield and flight speed still follow.
  if (enabledTime > 0.0f) {
    shake_ = kv::Ref<CameraShake>(CameraShake::shakeCamera(world(), kShakeAmount, enabledTime));
    if (ship) {
      setColliderEnabled(ship, false);
      ShipAudio::play(&ShipAudio::sourceOf(*ship), kStartSound);
      EngineFlames::blaze(*ship);
    }
  }
  sweepSpawnPoints();
  if (ship) {
    auto* shield = ship->addComponent<PowerupInvincible>();
    // At the default 5 s the shield is given 6 s, so it still covers the ship when restore() turns
    // the collider back on.
    shield->invincibleTime = enabledTime + kShieldAfterBurst;
    shield->EnableInvincibility(enabledTime + kShieldAfterBurst);
  }
  if (PlayerController* controller = controllerOf(ship)) controller->flightSpeed = boostSpeed;
  // Counted from here, after the opening wait, so the default burst ends about 5.05 s after
  // start().
  invoke(&PowerupSpeed::StopSpeedPowerup, enabledTime);
}

// The spawners of obstacles and formations sweep their spawn points at the burst's speed; every
// spawn point's own speed is kept to be given back.
void PowerupSpeed::sweepSpawnPoints() {
  std::vector<kv::SceneObject*>& spawnPoints = spawnPointsScratch();
  spawnPoints.clear();
  world().findAllWithTag(tags::SpawnPoint, spawnPoints);
  for (kv::SceneObject* spawnPoint : spawnPoints) {
    auto* mover = spawnPoint->getComponent<TempSourceMover>();
    if (!mover) continue;
    // Both lists grow together for each mover found, even one that is not sped up, because
    // restore() pairs them by index.
    enemyMoveSpeed.push_back(mover->speed);
    sweepers_.emplace_back(mover);
    if (spawnPoint->getComponent<GenericObstacleCreator>() ||
        spawnPoint->getComponent<FormationSpawner>()) {
      mover->speed = boostSpeed;
    }
  }
}

void PowerupSpeed::StopSpeedPowerup() {
  // Restoring here sets restored_, so the onDestroy() that follows the removal does nothing more.
  restore();
  world().destroy(this);
}

void PowerupSpeed::restore() {
  if (!started_ || restored_) return;
  restored_ = true;
  kv::SceneObject* ship = player.get();
  setColliderEnabled(ship, true);
  if (CameraShake* shake = shake_.get()) shake->stopAtRest();
  if (MasterEnemyCreator* spawner = director()) spawner->SpawnTime = originalSpawnTime;
  if (ship) {
    // Without stored flames the four originals may still be zero, and settling on them would wipe
    // out the ship's own flame shape.
    if (flamesStored_) {
      EngineFlames::settle(*ship, {originalMinEngineSize, originalMaxEngineSize, originalMinEnergy,
                                originalMaxEnergy});
    }
    ShipAudio::play(ship->getComponent<kv::AudioSource>(), kEndSound);
  }
  if (PlayerController* controller = controllerOf(ship)) {
    controller->flightSpeed = startFlightSpeed;
  }
  for (std::size_t i = 0; i < sweepers_.size(); ++i) {
    // A mover destroyed during the burst is skipped, but its index still counts, so the remaining
    // speeds stay matched.
    if (TempSourceMover* mover = sweepers_[i].get()) mover->speed = enemyMoveSpeed[i];
  }
}

// Removed some other way, the ship and the stage still get back what the burst changed.
void PowerupSpeed::onDestroy() {
  restore();
}

}  // namespace game
