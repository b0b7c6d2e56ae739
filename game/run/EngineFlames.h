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
  // Blows both flames, those that exist, up to the blazing shape, streaming as their
  // EngineFlameLook has them blaze.
  static void blaze(const kv::SceneObject& ship);
  // Gives both flames `shape` and the look they had before they blazed.
  static void settle(const kv::SceneObject& ship, const FlameShape& shape);
};

}  // namespace game
