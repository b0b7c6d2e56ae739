#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

// What a collider is made of, in the local space of the object that carries it (before scale).
namespace kv {

struct ColliderShape {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, ConvexHull };

  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};           // box: full edge lengths
  float radius = 0.5f;            // sphere and capsule
  float height = 2.0f;            // capsule: end to end, caps included
  int axis = 1;                   // capsule: 0 = x, 1 = y, 2 = z
  std::vector<glm::vec3> points;  // convex hull: the mesh's vertices

  static ColliderShape box(glm::vec3 center, glm::vec3 size);
  static ColliderShape sphere(glm::vec3 center, float radius);
  static ColliderShape capsule(glm::vec3 center, float radius, float height, int axis);
  static ColliderShape convexHull(std::vector<glm::vec3> points);

  // Empty when the shape can be built; otherwise what is wrong with it.
  std::string problem() const;

  bool operator==(const ColliderShape&) const = default;
};

struct ColliderDesc {
  ColliderShape shape;
  bool trigger = false;
  bool enabled = true;
  int layer = 0;
  // Opaque to the world; handed back in events so the owner can find its component.
  std::uint64_t userKey = 0;
};

}  // namespace kv
