#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {

// Writes one line per contact hook it hears: "enter Floor", "trigger stay Zone", ... (the other
// side's object name), and keeps the last collision and trigger partner. With a journal it
// also writes there, prefixed with its own object's name, so that what it heard outlives it.
class ContactRecorder : public Behaviour {
  KV_BEHAVIOUR(ContactRecorder)
 public:
  std::vector<std::string> lines;
  std::vector<std::string>* journal = nullptr;
  Collision lastCollision;
  Collider* lastTrigger = nullptr;

  // Repeated lines collapsed: "stay Floor" x 5 reads "stay Floor ...".
  std::vector<std::string> collapsed() const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      if (!out.empty() && (out.back() == line || out.back() == line + " ...")) {
        out.back() = line + " ...";
      } else {
        out.push_back(line);
      }
    }
    return out;
  }

 private:
  void onCollisionEnter(const Collision& c) override { record("enter", c); }
  void onCollisionStay(const Collision& c) override { record("stay", c); }
  void onCollisionExit(const Collision& c) override { record("exit", c); }
  void onTriggerEnter(Collider& other) override { record("trigger enter", other); }
  void onTriggerStay(Collider& other) override { record("trigger stay", other); }
  void onTriggerExit(Collider& other) override { record("trigger exit", other); }

  void record(const char* what, const Collision& c) {
    write(std::string(what) + " " + c.object->name().str());
    lastCollision = c;
  }
  void record(const char* what, Collider& other) {
    write(std::string(what) + " " + other.object().name().str());
    lastTrigger = &other;
  }
  void write(const std::string& line) {
    lines.push_back(line);
    if (journal != nullptr) journal->push_back(object().name().str() + ": " + line);
  }
};

// The object's component of type T, or its child at `path`; a test that expected one and finds
// none fails there.
template <class T>
T& componentOf(const SceneObject& object) {
  T* found = object.getComponent<T>();
  if (found == nullptr) {
    throw std::logic_error("no " + std::string(T::kTypeName) + " on " + object.name().str());
  }
  return *found;
}

inline SceneObject& childOf(const SceneObject& object, const char* path) {
  Transform* found = object.transform().find(path);
  if (found == nullptr) throw std::logic_error(object.name().str() + " has no " + path);
  return found->object();
}

// A scratch engine (data and player data in a fresh folder) with gravity of 15 downwards and
// short ways to build objects; each frame is exactly one physics step.
class PhysicsScene {
 public:
  PhysicsScene() {
    TypeRegistry::instance().add<ContactRecorder>();
    Physics::setGravity({0.0f, -15.0f, 0.0f});
  }

  SceneObject& object(const char* name, Vec3 position = Vec3(0.0f), SceneObject* parent = nullptr) {
    SceneObject& made = *world().createObject(name);
    if (parent != nullptr) made.transform().setParent(&parent->transform(), false);
    made.transform().setLocalPosition(position);
    return made;
  }

  // A slab whose top face is at y = 0.
  SceneObject& floor(const char* name = "Floor") {
    SceneObject& slab = object(name, {0.0f, -0.5f, 0.0f});
    slab.addComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    return slab;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine().runFrame(Clock::kFixedStep);
  }

  Engine& engine() { return scratch.engine(); }
  World& world() { return scratch.world(); }

  ScratchEngine scratch;
};

}  // namespace kv::test
