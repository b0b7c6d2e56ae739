#include "app/StartScene.h"

#include <cstdio>

#include "engine/core/World.h"

namespace kv::app {

bool loadStartScene(World& world, const std::string& sceneName) {
  Name scene(sceneName);
  if (scene.empty()) {
    if (world.buildScenes().empty()) {
      std::fprintf(stderr, "kavorel: the configuration lists no scenes to start with\n");
      return false;
    }
    scene = world.buildScenes().front();
  }
  if (!world.loadSceneNow(scene)) {
    std::fprintf(stderr, "kavorel: scene \"%s\" could not be loaded\n", scene.str().c_str());
    return false;
  }
  return true;
}

bool pastLaunchScene(const World& world) {
  const Scene* active = world.activeScene();
  return active && (world.buildScenes().empty() || active->name() != world.buildScenes().front());
}

}  // namespace kv::app
