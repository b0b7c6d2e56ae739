#include "app/StartScene.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/store/StoreInit.h"

namespace kv::app {
namespace {

// A scene the start needs that has no file; says so naming the file, and false.
bool present(const Resources& resources, std::string_view scene, const char* why) {
  if (resources.sceneExists(scene)) return true;
  std::fprintf(stderr, "kavorel: no scene \"%.*s\"%s (looked for %s)\n",
               static_cast<int>(scene.size()), scene.data(), why,
               resources.sceneFile(scene).string().c_str());
  return false;
}

}  // namespace

bool loadStartScene(World& world, const std::string& sceneName) {
  const Resources& resources = Resources::current();
  std::error_code missing;
  if (!std::filesystem::is_directory(resources.root(), missing)) {
    std::fprintf(stderr, "kavorel: no data folder at %s\n", resources.root().string().c_str());
    return false;
  }
  Name scene(sceneName);
  if (scene.empty()) {
    if (world.buildScenes().empty()) {
      std::fprintf(stderr, "kavorel: %s names no scene to start with (\"buildScenes\")\n",
                   (resources.root() / "config.json").string().c_str());
      return false;
    }
    scene = world.buildScenes().front();
    // The launch scene goes on to the game scenes: a start without them would play on with no
    // game at all.
    if (!present(resources, scene.view(), " to start with") ||
        !present(resources, game::StoreInit::kGameScene, ", which the launch scene starts") ||
        !present(resources, game::StoreInit::kHomeScene, ", which the launch scene starts")) {
      return false;
    }
  } else if (!present(resources, scene.view(), "")) {
    return false;
  }
  if (!world.loadSceneNow(scene)) {
    std::fprintf(stderr, "kavorel: scene \"%s\" could not be loaded (see the problems above)\n",
                 scene.str().c_str());
    return false;
  }
  return true;
}

bool pastLaunchScene(const World& world) {
  const Scene* active = world.activeScene();
  return active && (world.buildScenes().empty() || active->name() != world.buildScenes().front());
}

}  // namespace kv::app
