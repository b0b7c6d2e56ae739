/*
 * Moves the camera to a new random offset around originalPos on each update while time is left,
 * then puts it back. shakeCamera() adds a behaviour without arranging its removal, while jolt()
 * strengthens a running one or adds one that is removed later. originalPos is read in onEnable(),
 * so the camera must be at rest whenever the behaviour is enabled.
 */
#include "game/run/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"

namespace game {
namespace {

// Told apart from the other sequences drawn from the run's seed.
constexpr std::uint64_t kShakeSequence = 0x5348414b45ULL;

}  // namespace

void CameraShake::describe(kv::FieldList& fields) {
  fields.KV_FIELD(camTransform)
      .KV_FIELD(shake)
      .KV_FIELD(shakeAmount)
      .KV_FIELD(decreaseFactor)
      .KV_FIELD(originalPos);
}

CameraShake* CameraShake::shakeCamera(kv::World& world, float amount, float seconds) {
  kv::SceneObject* camera = world.find(names::Camera);
  if (!camera) return nullptr;
  auto* shake = camera->addComponent<CameraShake>();
  shake->shakeAmount = amount;
  shake->shake = seconds;
  return shake;
}

void CameraShake::jolt(kv::World& world, float amount, float seconds) {
  kv::SceneObject* camera = world.find(names::Camera);
  if (!camera) return;
  if (auto* shaking = camera->getComponent<CameraShake>()) {
    // The larger of each wins: 0.3 s left at amount 0.7, jolted by 0.2 for 0.5 s, becomes 0.5 s at
    // 0.7.
    shaking->shake = std::max(shaking->shake, seconds);
    shaking->shakeAmount = std::max(shaking->shakeAmount, amount);
  } else if (CameraShake* shake = shakeCamera(world, amount, seconds)) {
    // The extra half second leaves room for an update with no time left, which puts the camera
    // back before the behaviour goes.
    world.destroy(shake, seconds + 0.5f);
  }
}

void CameraShake::stopAtRest() {
  if (kv::SceneObject* camera = camTransform.get()) {
    camera->transform().setLocalPosition(originalPos);
  }
  // Stopped at once: the removal only takes effect at the end of the frame.
  shake = 0.0f;
  // Disabling also makes displacement() report zero from now on.
  setEnabled(false);
  world().destroy(this);
}

kv::Vec3 CameraShake::displacement() const {
  const kv::SceneObject* camera = camTransform.get();
  if (!camera || !enabled()) return kv::Vec3(0.0f);
  return camera->transform().localPosition() - originalPos;
}

void CameraShake::awake() {
  if (!camTransform) camTransform = kv::Ref<kv::SceneObject>(&object());
  offsets_.seed(kv::Random::seedValue() ^ kShakeSequence);
}

void CameraShake::onEnable() {
  if (kv::SceneObject* camera = camTransform.get())
    originalPos = camera->transform().localPosition();
}

void CameraShake::update() {
  kv::SceneObject* camera = camTransform.get();
  if (!camera || kv::Time::deltaTime() == 0.0f) return;
  if (shake > 0.0f) {
    camera->transform().setLocalPosition(originalPos + offsets_.insideUnitSphere() * shakeAmount);
    shake -= kv::Time::deltaTime() * decreaseFactor;
  } else {
    shake = 0.0f;
    camera->transform().setLocalPosition(originalPos);
  }
}

}  // namespace game
