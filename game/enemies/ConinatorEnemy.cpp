/*
 * Gives each arm gun a back-and-forth tween and keeps the ids, through which onEnable() and
 * onDisable() resume and pause the motion.
 */
#include "game/enemies/ConinatorEnemy.h"

#include "engine/core/SceneObject.h"

namespace game {

kv::TweenId ConinatorEnemy::pump(kv::SceneObject* gun) {
  // A model without this gun yields 0, the id that stands for no tween.
  if (!gun) return 0;
  return kv::TweenSystem::current()
      .moveLocalZ(*gun, kArmReach, kArmSeconds)
      .ease(kv::Ease::InOutSine)
      .pingPong()
      .id();
}

void ConinatorEnemy::start() {
  const kv::Transform* body = transform().find("Armature/Body");
  const kv::Transform* left = body ? body->find("LeftArmGun") : nullptr;
  const kv::Transform* right = body ? body->find("RightArmGun") : nullptr;
  lg = left ? &left->object() : nullptr;
  rg = right ? &right->object() : nullptr;
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  // A repeated start() drops the old pair first, or two tweens would drive the same gun.
  if (ltLg != 0) {
    tweens.cancel(ltLg);
    tweens.cancel(ltRg);
  }
  ltLg = pump(lg.get());
  ltRg = pump(rg.get());
}

void ConinatorEnemy::onEnable() {
  // Before start() has run there is nothing to resume.
  if (ltLg == 0) return;
  kv::TweenSystem::current().resume(ltLg);
  kv::TweenSystem::current().resume(ltRg);
}

void ConinatorEnemy::onDisable() {
  if (ltLg == 0) return;
  kv::TweenSystem::current().pause(ltLg);
  kv::TweenSystem::current().pause(ltRg);
}

}  // namespace game
