#pragma once

#include <string>

namespace kv {
class SceneObject;
class World;
}  // namespace kv

namespace kv::app::drive {

// The object a script names: active in a loaded scene, by name or by a path from a root object
// ("RetryUI/Continue"); null when there is none.
SceneObject* findActiveObject(const World& world, const std::string& name);

// Why findActiveObject found nothing, for a failed step: whether an object of that name is there
// but inactive.
std::string whyNotActive(const World& world, const std::string& name);

// Where an active object is, for a failed step: "\"Pause\"" (its scene's name, quoted).
std::string sceneOf(const SceneObject& object);

// The loaded scenes as a failed step lists them: "loaded scenes are \"Level 1-1\", \"Pause\"".
std::string loadedScenes(const World& world);

}  // namespace kv::app::drive
