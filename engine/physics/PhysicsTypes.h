#pragma once

#include <compare>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Plain values shared by the physics world and the component layer above it.
namespace kv {

// Colliders and bodies are addressed by ids handed out in creation order and never reused, so
// sorting by id gives a stable order that follows creation.
struct ColliderId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const ColliderId&) const = default;
};

struct BodyId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const BodyId&) const = default;
};

// Layers are 0..31; a mask has bit n set for layer n. (Components and data use the LayerMask
// of engine/core/Fields.h, which wraps the same bits.)
using LayerBits = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerBits kAllLayers = 0xFFFFFFFFu;
constexpr LayerBits layerBit(int layer) {
  return LayerBits{1} << layer;
}

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// World axes, combined as flags for per-axis freezing.
enum class Axes : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axes operator|(Axes a, Axes b) {
  return static_cast<Axes>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasAxis(Axes set, int axis) {
  return (static_cast<std::uint8_t>(set) >> axis & 1u) != 0;
}

struct RayHit {
  ColliderId collider;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// A body starts with no colliders; attach them afterwards. Its centre of mass is the centre of
// its collider when it has one, otherwise the object's origin.
struct BodyDesc {
  Pose pose;
  float mass = 1.0f;
  bool useGravity = true;
  bool kinematic = false;
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

// One pair's state after a step. `a` always has the lower id. A pair in which either collider is
// a trigger is a trigger event: it carries no point or normal and exerted no force. For
// collisions on enter and stay, `point` is where they touch and `normal` points from `b` towards
// `a` (the way `a` is pushed out of `b`); on exit both are zero.
struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  bool trigger = false;
  ColliderId a;
  ColliderId b;
  std::uint64_t keyA = 0;
  std::uint64_t keyB = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

}  // namespace kv
