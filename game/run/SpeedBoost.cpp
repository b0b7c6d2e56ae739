/*
 * Runs a boost by saving values, changing them and putting them back. start() records the ship's
 * speed, colours and flame shape and the enemy spawn interval before altering them, update() rams
 * enemies and keeps the shield on the ship, and StopSpeedPowerup() undoes the changes. boosting_
 * links the two ends: it is set only once start() is past its checks and cleared by the first
 * stop, so the end steps run at most once per boost. The ship, shield, sound and shake are held as
 * references and checked before use.
 */
#include "game/run/SpeedBoost.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/common/ColourFlash.h"
#include "game/common/FindComponent.h"
#include "game/common/InvincibleLook.h"
#include "game/common/Tags.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/CameraShake.h"
#include "game/run/EngineEquip.h"
#include "game/run/EngineFlames.h"
#include "game/run/PlayerController.h"
#include "game/run/ShipAudio.h"
#include "game/run/ShipSpeed.h"

namespace game {
namespace {

constexpr float kRammingRadius = 2.0f;
constexpr float kRammingDamage = 2000.0f;
constexpr float kZoomOut = 0.5f;
constexpr float kShakeAmount = 0.15f;
// Longer than any tank lasts: the shake ends with the boost.
constexpr float kShakeSeconds = 100.0f;
constexpr float kBoostSpawnTime = 0.5f;

// One list reused by every boost, which saves allocating one each frame; its contents must be used
// up before the next query.
std::vector<kv::Collider*>& nearbyScratch() {
  static std::vector<kv::Collider*> colliders;
  return colliders;
}

kv::Camera* sceneCamera() {
  return findComponent<kv::Camera>(kv::World::current(), names::Camera);
}

MasterEnemyCreator* director() {
  return findComponent<MasterEnemyCreator>(kv::World::current(), names::MasterEnemyCreator);
}

}  // namespace

void SpeedBoost::describe(kv::FieldList& fields) {
  fields.KV_FIELD(startFlightSpeed)
      .KV_FIELD(shield)
      .KV_FIELD(player)
      .KV_FIELD(originalMinEngineSize)
      .KV_FIELD(originalMaxEngineSize)
      .KV_FIELD(originalMinEnergy)
      .KV_FIELD(originalMaxEnergy)
      .KV_FIELD(originalSpawnTime)
      .KV_METHOD(StopSpeedPowerup)
      .KV_METHOD(EnableInvincibility)
      .KV_METHOD(DisableInvincibility);
}

void SpeedBoost::start() {
  // Runs before the checks below, so normal time returns even when this boost goes no further.
  kv::Time::setTimeScale(1.0f);
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  player = kv::Ref<kv::SceneObject>(ship);
  // The speed powerup has taken over: this boost changes nothing.
  if (!ship || hasSpeedPowerup(*ship)) return;
  auto* controller = ship->getComponent<PlayerController>();
  if (!controller) return;
  // From here on there are changes to undo, so the end steps must run.
  boosting_ = true;

  sound_ = kv::Ref<kv::AudioSource>(&ShipAudio::sourceOf(*ship));
  ShipAudio::play(sound_.get(), kStartSound);
  shake_ = kv::Ref<CameraShake>(CameraShake::shakeCamera(world(), kShakeAmount, kShakeSeconds));

  // Saved before the multiplier: at speed 10 with a multiplier of 3 the ship flies at 30 and
  // returns to 10. Without an engine the speed stays as it is.
  startFlightSpeed = controller->flightSpeed;
  if (const auto* engine = ship->getComponent<EngineEquip>()) {
    controller->flightSpeed *= engine->BoostMultiplier;
  }
  // Copied before EnableInvincibility(), whose flash takes its slot count from the materials;
  // DisableInvincibility() repaints from both lists.
  originalMaterials = controller->originalMaterials;
  originalColors = controller->originalColors;
  EnableInvincibility();

  if (kv::SceneObject* copy = InvincibleLook::makeShield(world(), ship->transform().position())) {
    shield = kv::Ref<kv::SceneObject>(copy);
  }

  // Added here and subtracted at the end rather than saved, so other changes to the camera size in
  // between are kept.
  if (kv::Camera* camera = sceneCamera()) camera->orthographicSize += kZoomOut;

  if (const std::optional<FlameShape> flames = EngineFlames::read(*ship)) {
    originalMinEngineSize = flames->minSize;
    originalMaxEngineSize = flames->maxSize;
    originalMinEnergy = flames->minLifetime;
    originalMaxEnergy = flames->maxLifetime;
  }
  EngineFlames::blaze(*ship);

  if (MasterEnemyCreator* spawner = director()) {
    originalSpawnTime = spawner->SpawnTime;
    spawner->SpawnTime = kBoostSpawnTime;
  }
}

void SpeedBoost::update() {
  kv::SceneObject* ship = player.get();
  if (!ship) return;
  std::vector<kv::Collider*>& nearby = nearbyScratch();
  kv::Physics::overlapSphere(ship->transform().position(), kRammingRadius, nearby);
  for (kv::Collider* collider : nearby) {
    kv::SceneObject& other = collider->object();
    // An enemy with several colliders in reach dies once.
    if (!other.activeInHierarchy()) continue;
    if (Enemy* enemy = other.getComponent<Enemy>()) enemy->AddDamage(kRammingDamage, false);
  }
  if (kv::SceneObject* ring = shield.get())
    ring->transform().setPosition(ship->transform().position());
}

void SpeedBoost::EnableInvincibility() {
  kv::SceneObject* ship = player.get();
  if (!ship) return;
  // The ship's own collider is off while boosting, so ramming relies on the sphere query in
  // update().
  if (auto* collider = ship->getComponent<kv::Collider>()) collider->setEnabled(false);
  if (ship->getComponent<kv::Renderer>()) flash_ = startRoutine(InvincibleFlash());
}

kv::Routine SpeedBoost::InvincibleFlash() {
  InvincibleLook::setEngineMeshesVisible(world(), false);
  for (const ColourFlash::Step step : ColourFlash::over(originalMaterials.size())) {
    // Looked up again at each step, because the ship may be gone after a wait.
    const kv::SceneObject* ship = player.get();
    if (auto* renderer = ship ? ship->getComponent<kv::Renderer>() : nullptr) {
      renderer->setColor(step.slot, step.colour);
    }
    co_await kv::WaitSeconds{ColourFlash::kStepSeconds};
  }
}

void SpeedBoost::DisableInvincibility() {
  kv::SceneObject* ship = player.get();
  // The flash has to stop before the colours are restored, or its next step would paint over them.
  if (flash_) stopRoutine(flash_);
  flash_ = {};
  if (ship) {
    if (auto* collider = ship->getComponent<kv::Collider>()) collider->setEnabled(true);
    if (auto* renderer = ship->getComponent<kv::Renderer>()) {
      InvincibleLook::restore(*renderer, originalMaterials, originalColors);
    }
  }
  // The meshes and the shield are handled outside the ship check, so they are put right even when
  // the ship is gone.
  InvincibleLook::setEngineMeshesVisible(world(), true);
  if (kv::SceneObject* ring = shield.get()) world().destroy(ring);
}

void SpeedBoost::StopSpeedPowerup() {
  // A second call, such as destruction after an explicit stop, ends here; otherwise the zoom would
  // be taken off twice.
  if (!boosting_) return;
  boosting_ = false;
  if (kv::Camera* camera = sceneCamera()) camera->orthographicSize -= kZoomOut;
  ShipAudio::play(sound_.get(), kEndSound);
  if (kv::SceneObject* ship = player.get()) {
    EngineFlames::settle(*ship, {originalMinEngineSize, originalMaxEngineSize, originalMinEnergy,
                                 originalMaxEnergy});
    if (auto* controller = ship->getComponent<PlayerController>()) {
      controller->flightSpeed = startFlightSpeed;
    }
  }
  if (MasterEnemyCreator* spawner = director()) spawner->SpawnTime = originalSpawnTime;
  if (CameraShake* shake = shake_.get()) shake->stopAtRest();
  DisableInvincibility();
}

void SpeedBoost::onDestroy() {
  StopSpeedPowerup();
}

}  // namespace game
