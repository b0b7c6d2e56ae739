#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

namespace kv::test {

// An engine that draws nowhere (visibility still runs), on a 1280 x 720 screen.
inline EngineOptions headlessOptions(std::filesystem::path assets = {}) {
  registerEngineComponents();
  EngineOptions options;
  options.assetsRoot = std::move(assets);
  options.video = VideoOutput::None;
  return options;
}

inline std::shared_ptr<const render::Mesh> unitBox() {
  static const auto box = std::make_shared<const render::Mesh>(render::primitives::box({1, 1, 1}));
  return box;
}

inline SceneObject* makeBox(World& world, const Vec3& position, const std::string& name = "Box") {
  SceneObject* object = world.createObject(name);
  object->transform().setPosition(position);
  object->addComponent<MeshFilter>()->setMesh(unitBox());
  object->addComponent<MeshRenderer>();
  return object;
}

// An orthographic camera at (0, 0, -10) looking along +z: with size 5 on a 1280 x 720 screen it
// sees x within +-8.9 and y within +-5.
inline Camera* makeCamera(World& world, float orthographicSize = 5.0f,
                          const std::string& name = "Camera") {
  SceneObject* object = world.createObject(name);
  object->transform().setPosition({0, 0, -10});
  auto* camera = object->addComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = orthographicSize;
  return camera;
}

// Writes what its object's renderers report, in order, into a shared journal.
class VisibilityJournal : public Behaviour {
  KV_BEHAVIOUR(VisibilityJournal)
 public:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> journal;
    return journal;
  }

 private:
  void onBecameVisible() override { lines().push_back(object().name().str() + " visible"); }
  void onBecameInvisible() override { lines().push_back(object().name().str() + " invisible"); }
};

}  // namespace kv::test
