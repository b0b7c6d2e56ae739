/*
 * Helpers for the ship's look while it cannot be hurt. They keep no state: the caller holds the
 * copied materials and colours from before the flashing until restore(), and receives the shield
 * object that makeShield() creates in the world.
 */
#include "game/common/InvincibleLook.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/common/FindComponent.h"

namespace game {
namespace {
const kv::Name kShieldName{"PowerupShield"};
}  // namespace

void InvincibleLook::setEngineMeshesVisible(const kv::World& world, bool visible) {
  for (const char* name : {"Right Engine", "Left Engine"}) {
    if (auto* mesh = findComponent<kv::MeshRenderer>(world, name)) mesh->setEnabled(visible);
  }
}

void InvincibleLook::restore(kv::Renderer& renderer, const kv::render::MaterialList& materials,
                             const std::vector<kv::Color>& colours) {
  // An empty list means nothing was copied, so the renderer keeps the materials it has.
  if (materials.empty()) return;
  renderer.setMaterials(materials);
  for (std::size_t k = 0; k < colours.size(); ++k) {
    // Colour k goes back to index k, so the colours must be passed in the order of the renderer's
    // own indices.
    renderer.setColor(static_cast<int>(k), colours[k]);
  }
}

kv::SceneObject* InvincibleLook::makeShield(kv::World& world, const kv::Vec3& position) {
  const kv::SceneObject* look = kv::Resources::current().loadTemplate(kShieldTemplate);
  if (!look) return nullptr;
  kv::SceneObject* copy = world.instantiate(*look, position, kv::kIdentityRotation);
  copy->setName(kShieldName);
  return copy;
}

}  // namespace game
