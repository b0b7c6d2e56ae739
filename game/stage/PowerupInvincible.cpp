/*
 * Runs the ship's timed shield. Arming starts two timers and a colour flash, while update damages
 * nearby enemies and moves the visible shield along with the ship. Expiry and removal both pass
 * through restoreShip, which undoes the changes to the ship once.
 */
#include "game/stage/PowerupInvincible.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/common/ColourFlash.h"
#include "game/common/InvincibleLook.h"
#include "game/common/Tags.h"
#include "game/enemies/Enemy.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

constexpr float kRammingRadius = 2.0f;
constexpr float kRammingDamage = 2000.0f;

std::vector<kv::Collider*>& nearbyScratch() {
  static std::vector<kv::Collider*> colliders;
  return colliders;
}

}  // namespace

void PowerupInvincible::describe(kv::FieldList& fields) {
  fields.KV_FIELD(invincibleTime).KV_METHOD(DisableShield).KV_METHOD(DisableInvincibility);
}

void PowerupInvincible::copyShipLook() {
  if (const auto* ship = getComponent<PlayerController>()) {
    // Takes the originals recorded by the ship's controller rather than the renderer's current
    // colours, which a flash may have changed.
    originalMaterials = ship->originalMaterials;
    originalColors = ship->originalColors;
  }
}

void PowerupInvincible::start() {
  // The guide's shield protects the ship without timers until the guide removes it.
  if (world().find(names::GuideScreen)) return;
  copyShipLook();
  EnableInvincibility(invincibleTime);
  if (kv::SceneObject* copy = InvincibleLook::makeShield(world(), transform().localPosition())) {
    shield = kv::Ref<kv::SceneObject>(copy);
  }
}

void PowerupInvincible::EnableInvincibility(float seconds) {
  // With 10 seconds, the visible shield goes at 8 and the behaviour itself at 10.
  invoke(&PowerupInvincible::DisableShield, seconds - 2.0f);
  invoke(&PowerupInvincible::DisableInvincibility, seconds);
  // The lists are still empty if start left early for the guide or has not run yet, and both Flash
  // and restoreShip need them.
  if (originalMaterials.empty()) copyShipLook();
  if (getComponent<kv::Renderer>()) flashes_.push_back(startRoutine(Flash()));
}

void PowerupInvincible::update() {
  std::vector<kv::Collider*>& nearby = nearbyScratch();
  // Ramming does not depend on the timers, so it also works while the guide's shield is up.
  kv::Physics::overlapSphere(transform().position(), kRammingRadius, nearby);
  for (kv::Collider* collider : nearby) {
    if (Enemy* enemy = collider->object().getComponent<Enemy>()) {
      enemy->AddDamage(kRammingDamage, true);
    }
  }
  if (kv::SceneObject* visible = shield.get()) {
    // The shield is a separate object, so its position is copied every frame.
    visible->transform().setPosition(transform().position());
  }
}

kv::Routine PowerupInvincible::Flash() {
  // The engine meshes stay hidden after the flash ends, until restoreShip shows them again.
  InvincibleLook::setEngineMeshesVisible(world(), false);
  for (const ColourFlash::Step step : ColourFlash::over(originalMaterials.size())) {
    if (auto* renderer = getComponent<kv::Renderer>()) renderer->setColor(step.slot, step.colour);
    co_await kv::WaitSeconds{ColourFlash::kStepSeconds};
  }
}

void PowerupInvincible::DisableShield() {
  // Reached from its own timer and again through restoreShip, hence the check for a shield.
  if (kv::SceneObject* visible = shield.get()) world().destroy(visible);
}

void PowerupInvincible::DisableInvincibility() {
  restoreShip();
  // Removing the behaviour also drops every later timer.
  world().destroy(this);
}

void PowerupInvincible::restoreShip() {
  // DisableInvincibility restores the ship and then destroys this behaviour, whose onDestroy asks
  // for the same again; the flag makes the second call do nothing.
  if (restored_) return;
  restored_ = true;
  if (auto* collider = getComponent<kv::Collider>()) collider->setEnabled(true);
  // Flashes stop before the look is restored, or a running one could recolour the ship afterwards.
  for (kv::RoutineHandle flash : flashes_) stopRoutine(flash);
  flashes_.clear();
  if (auto* renderer = getComponent<kv::Renderer>()) {
    InvincibleLook::restore(*renderer, originalMaterials, originalColors);
  }
  InvincibleLook::setEngineMeshesVisible(world(), true);
  DisableShield();
}

// Removed some other way, the ship still gets its collider and look back.
void PowerupInvincible::onDestroy() {
  restoreShip();
}

}  // namespace game
