#include "game/enemies/ChubbyMissleSpeed.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"
#include "game/run/ShipSpeed.h"

namespace game {

void ChubbyMissleSpeed::start() {
  player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
}

void ChubbyMissleSpeed::update() {
  const kv::SceneObject* ship = player.get();
  if (!ship || !isSpeeding(*ship)) return;
  const kv::Vec3 step = transform().forward() * kRushSpeed * kv::Time::deltaTime();
  // The missile flies on its body; moving the body keeps the physics and the transform together.
  if (auto* body = getComponent<kv::Rigidbody>()) {
    body->setPosition(body->position() + step);
  } else {
    transform().translate(step);
  }
}

}  // namespace game
