/*
 * Aims a turret with a damped turn each frame. start looks up the object tagged Player once;
 * update then reads the ship's state and position through that reference and holds the last
 * rotation once the ship is missing, dying or dead.
 */
#include "game/enemies/FacePlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {
constexpr float kTrackingDistance = 3.0f;
}

void FacePlayer::describe(kv::FieldList& fields) {
  fields.KV_FIELD(player).KV_FIELD(_dir).KV_FIELD(turnSpeed);
}

void FacePlayer::start() {
  player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
}

void FacePlayer::update() {
  const kv::SceneObject* ship = player.get();
  const auto* controller = ship ? ship->getComponent<PlayerController>() : nullptr;
  if (!controller || controller->isDead || controller->isDying) return;
  const kv::Vec3 own = transform().position();
  const kv::Vec3 target = ship->transform().position();
  kv::Quat facing = kv::lookRotation({-1.0f, 0.0f, 0.0f});
  // The gap is signed: own.x 10 and target.x 6 give 4, so it aims. Beyond 3 units normalize never
  // sees a zero vector.
  if (own.x - target.x > kTrackingDistance) {
    _dir = glm::normalize(target - own);
    facing = kv::lookRotation(_dir);
  }
  transform().setRotation(
      kv::slerp(transform().rotation(), facing, turnSpeed * kv::Time::deltaTime()));
}

}  // namespace game
