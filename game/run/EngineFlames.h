#pragma once

#include <optional>

namespace kv {
class SceneObject;
}

namespace game {

// Particle sizes and lifetimes of an engine flame.
struct FlameShape {
  float minSize = 0.0f;
  float maxSize = 0.0f;
  float minLifetime = 0.0f;
  float maxLifetime = 0.0f;
};

// The ship's two engine flames ("Engine Particles Left" and "Right"), which a boost and the speed
// burst blow up while they last and put back afterwards.
class EngineFlames {
 public:
  static constexpr FlameShape kBlazing{1.5f, 2.0f, 1.0f, 2.0f};

  // The left flame's shape; nothing when the ship has no left flame.
  static std::optional<FlameShape> read(const kv::SceneObject& ship);
  // Gives both flames, those that exist, this shape.
  static void set(const kv::SceneObject& ship, const FlameShape& shape);
};

}  // namespace game
