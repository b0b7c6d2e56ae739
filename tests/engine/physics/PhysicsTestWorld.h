#pragma once

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace kv::test {

inline constexpr float kStep = 0.02f;

// A physics world with short ways to build the scenes the tests need.
class PhysicsTestWorld {
 public:
  PhysicsWorld world;

  PhysicsTestWorld() { world.setGravity({0.0f, -15.0f, 0.0f}); }

  ColliderId box(glm::vec3 position, glm::vec3 size, int layer = 0, bool trigger = false) {
    return world.createCollider(desc(ColliderShape::box({}, size), layer, trigger), {position});
  }
  ColliderId sphere(glm::vec3 position, float radius, int layer = 0, bool trigger = false) {
    return world.createCollider(desc(ColliderShape::sphere({}, radius), layer, trigger),
                                {position});
  }
  // A ground slab whose top face is at y = 0.
  ColliderId ground(int layer = 0) { return box({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, layer); }

  BodyId body(glm::vec3 position, bool useGravity = true, bool kinematic = false) {
    BodyDesc bodyDesc;
    bodyDesc.pose.position = position;
    bodyDesc.useGravity = useGravity;
    bodyDesc.kinematic = kinematic;
    return world.createBody(bodyDesc);
  }
  // A body with one collider of `shape` at its origin; returns the collider.
  ColliderId bodyWith(BodyId body, const ColliderShape& shape, int layer = 0,
                      bool trigger = false) {
    const ColliderId id = world.createCollider(desc(shape, layer, trigger));
    world.attachCollider(id, body, {});
    return id;
  }

  void steps(int count) {
    for (int i = 0; i < count; ++i) world.step(kStep);
  }

  // Events of the last step as "enter 1-2", "stay 1-2 trigger", ...
  std::vector<std::string> events() const {
    std::vector<std::string> lines;
    for (const ContactEvent& e : world.events()) {
      static constexpr const char* kPhase[] = {"enter", "stay", "exit"};
      lines.push_back(std::string(kPhase[static_cast<int>(e.phase)]) + " " +
                      std::to_string(e.a.value) + "-" + std::to_string(e.b.value) +
                      (e.trigger ? " trigger" : ""));
    }
    return lines;
  }

  static ColliderDesc desc(const ColliderShape& shape, int layer, bool trigger) {
    ColliderDesc d;
    d.shape = shape;
    d.layer = layer;
    d.trigger = trigger;
    return d;
  }
};

}  // namespace kv::test
