#include "game/enemies/EnemyBulletSpeed.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"
#include "game/run/ShipSpeed.h"

namespace game {
namespace {

constexpr float kSweepSpeed = 30.0f;

}  // namespace

void EnemyBulletSpeed::describe(kv::FieldList& fields) {
  fields.KV_FIELD(player);
}

void EnemyBulletSpeed::start() {
  player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  transform().setRotation(kv::kIdentityRotation);
}

void EnemyBulletSpeed::update() {
  const kv::SceneObject* ship = player.get();
  if (!ship || !isSpeeding(*ship)) return;
  const kv::Vec3 step = transform().right() * -1.0f * kv::Time::deltaTime() * kSweepSpeed;
  // The shot flies on its body; moving the body keeps the physics and the transform together.
  if (auto* body = getComponent<kv::Rigidbody>()) {
    body->setPosition(body->position() + step);
  } else {
    transform().translate(step);
  }
}

}  // namespace game
