/*
 * Counts the time since the mount's last shot and, when asked to fire after a long enough wait,
 * places a copy of the shot template in the world and restarts the count.
 */
#include "game/run/Weapon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"

namespace game {
namespace {
const kv::Name kInnerRightWeapon{"Inner Right Weapon"};
}  // namespace

void Weapon::describe(kv::FieldList& fields) {
  fields.KV_FIELD(shot)
      .KV_FIELD(reloadTime)
      .range(0.01, 60)
      .KV_FIELD(minReloadTime)
      .range(0.01, 60)
      .KV_FIELD(timeSinceLastFire);
}

void Weapon::update() {
  timeSinceLastFire += kv::Time::deltaTime();
}

void Weapon::Fire() {
  // The wait must be longer than the reload time, not equal to it; a refused call leaves the count
  // running.
  if (!(reloadTime < timeSinceLastFire) || !shot) return;
  // With the right-hand inner mount empty the single primary gun is centred on the ship.
  kv::Vec3 offset{0.0f, 0.1f, 0.0f};
  const kv::Transform* ship = transform().parent();
  const kv::Transform* innerRight = ship ? ship->find(kInnerRightWeapon.view()) : nullptr;
  const Weapon* innerRightWeapon =
      innerRight ? innerRight->object().getComponent<Weapon>() : nullptr;
  if (innerRightWeapon && !innerRightWeapon->shot) offset = {0.0f, 0.1f, -0.5f};
  const kv::Quat rotation = transform().localRotation() * kv::eulerToQuat({90.0f, 90.0f, 0.0f});
  kv::SceneObject* copy =
      world().instantiate(*shot.get(), transform().position() + offset, rotation);
  copy->setTag(tags::Projectile);
  // Time beyond the reload is dropped: firing at 1.3 with a reload of 1 starts again from 0.
  timeSinceLastFire = 0.0f;
}

}  // namespace game
