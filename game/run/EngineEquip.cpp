/*
 * Copies an engine's flame materials onto the player ship's flames as the engine wakes, pairing
 * the sides by child name. With no ship in the world it turns on its own box collider instead.
 */
#include "game/run/EngineEquip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/common/Tags.h"

namespace game {

void EngineEquip::describe(kv::FieldList& fields) {
  fields.KV_FIELD(BoostMultiplier).atLeast(0).KV_FIELD(BoostDrainRate).range(0, 1);
}

void EngineEquip::awake() {
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  if (!ship) {
    // Shown on its own (the store), the engine can be touched.
    if (auto* box = getComponent<kv::BoxCollider>()) box->setEnabled(true);
    return;
  }
  for (kv::Name side : {names::EngineParticlesLeft, names::EngineParticlesRight}) {
    const kv::Transform* own = transform().find(side.view());
    const kv::Transform* target = ship->transform().find(side.view());
    // A side missing on the engine or on the ship is skipped; the other side still gets its
    // materials.
    if (!own || !target) continue;
    const auto* flame = own->object().getComponent<kv::ParticleSystemRenderer>();
    auto* shipFlame = target->object().getComponent<kv::ParticleSystemRenderer>();
    if (flame && shipFlame) shipFlame->setMaterials(flame->materials());
  }
}

}  // namespace game
