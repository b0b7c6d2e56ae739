/*
 * Looks up the objects that steps name and words the explanations for steps that fail.
 * findActiveObject is the lookup itself; the other functions only build text from the world and
 * change nothing.
 */
#include "app/drive/SceneLookup.h"

#include "app/drive/ScriptTokens.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv::app::drive {

SceneObject* findActiveObject(const World& world, const std::string& name) {
  // A slash anywhere makes the name a path, so an object whose own name contains one cannot be
  // found by that name alone.
  if (name.find('/') != std::string::npos) return world.findPath(name);
  return world.find(Name(name));
}

std::string whyNotActive(const World& world, const std::string& name) {
  const SceneObject* inactive = nullptr;
  world.forEachObject([&](const SceneObject& object) {
    // The walk goes on after a match, and the null test keeps the first one.
    if (!inactive && object.name().view() == name) inactive = &object;
  });
  if (!inactive) return "there is no object " + quotedText(name) + " in the loaded scenes";
  return quotedText(name) + " in " + sceneOf(*inactive) + " is not active";
}

std::string sceneOf(const SceneObject& object) {
  const Scene* scene = object.scene();
  // An object may belong to no scene.
  return scene ? quotedText(scene->name().view()) : "no scene";
}

std::string loadedScenes(const World& world) {
  std::string names;
  // The first scene is the one that survives scene loads, not a loaded scene of the game.
  for (std::size_t i = 1; i < world.scenes().size(); ++i) {
    names += names.empty() ? "" : ", ";
    names += quotedText(world.scenes()[i]->name().view());
  }
  return names.empty() ? "no scene is loaded" : "loaded scenes are " + names;
}

}  // namespace kv::app::drive
