#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetErrors.h"
#include "engine/core/Fields.h"

namespace kv {

class Resources;
class Scene;
class SceneObject;
class World;

// Builds object trees from the JSON of one file (a template or a scene):
//   { "name": "Ship", "tag": "Player", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Enemy", "enemyHealth": 300 } ],
//     "children": [ ... ] }
// An entry { "template": "Enemies/Drone", "name": ..., "position": ..., "overrides": [
// { "type": "Enemy", "enemyHealth": 5 } ] } places a copy of a template instead.
// References to objects of the same file are paths from the file's top: in a template "."
// is the root and "Body/Gun" a child path; in a scene the first name is a root object.
class ObjectBuilder final : public LoadContext {
 public:
  // Deeper trees are cut there, with a problem: the shipped data nests a handful of levels, and
  // a broken or hostile file must not run the builder out of stack.
  static constexpr int kMaxDepth = 64;

  ObjectBuilder(World& world, Resources& resources, std::string file, AssetErrors& errors);

  // A template tree (the file's single root object).
  SceneObject* buildTemplate(const nlohmann::json& root, const std::string& defaultName);
  // Every object of a scene file ({ "objects": [ ... ] }) into `scene`, not yet live.
  bool buildScene(const nlohmann::json& root, Scene& scene);

  // LoadContext
  void error(std::string_view message) override;
  void deferReference(RefBase& slot, std::string path, Entity* (*resolve)(SceneObject&),
                      std::string_view expected) override;
  SceneObject* loadTemplate(std::string_view resourcePath) override;
  void pushPath(std::string_view segment) override;
  void pushIndex(std::size_t index) override;
  void popPath() override;

 private:
  struct Deferred {
    RefBase* slot;
    std::string path;
    Entity* (*resolve)(SceneObject&);
    std::string expected;
    std::string where;
  };

  SceneObject* buildObject(const nlohmann::json& json, SceneObject* parent, Scene* scene,
                           const std::string& defaultName);
  SceneObject* placeTemplate(const nlohmann::json& json, SceneObject* parent, Scene* scene);
  void readObjectProperties(const nlohmann::json& json, SceneObject& object, bool isInstance);
  void readComponent(const nlohmann::json& json, SceneObject& object, bool overrideExisting);
  // An override of a placed template: of one of its root's components, or with "path" of a
  // component of an object below the root.
  void readOverride(const nlohmann::json& json, SceneObject& placed);
  void readChildren(const nlohmann::json& json, SceneObject& object, Scene* scene);
  void resolveReferences();
  SceneObject* resolvePath(const std::string& path) const;
  std::string where() const;

  World& world_;
  Resources& resources_;
  std::string file_;
  AssetErrors& errors_;
  std::vector<std::string> path_;
  std::vector<Deferred> deferred_;
  SceneObject* templateRoot_ = nullptr;
  Scene* scene_ = nullptr;
  int depth_ = 0;
};

}  // namespace kv
