#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace kv {
class Renderer;
class SceneObject;
class World;
}  // namespace kv

namespace game {

// What a boost and the shield powerup both do to the ship's look while it cannot be hurt: the
// engine meshes are hidden while the hull flashes, the hull's own materials and colours are put
// back afterwards, and a visible shield surrounds the ship.
class InvincibleLook {
 public:
  static constexpr const char* kShieldTemplate = "InvincibilityShield";

  // Shows or hides the mesh renderers of "Right Engine" and "Left Engine", those that exist.
  static void setEngineMeshesVisible(const kv::World& world, bool visible);
  // Puts back the materials and colours copied before the flashing; nothing when none were.
  static void restore(kv::Renderer& renderer, const kv::render::MaterialList& materials,
                      const std::vector<kv::Color>& colours);
  // A copy of "InvincibilityShield" at `position`, named "PowerupShield"; null without the
  // template.
  static kv::SceneObject* makeShield(kv::World& world, const kv::Vec3& position);
};

}  // namespace game
