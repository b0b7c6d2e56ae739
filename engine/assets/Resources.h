#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetErrors.h"
#include "engine/core/Fields.h"

namespace kv {

class Scene;
class SceneObject;
class World;

// The game's data folder: templates by resource path ("Spaceships/a_default_spaceship" is
// <root>/Spaceships/a_default_spaceship.json), scenes (<root>/scenes/<name>.json) and the
// configuration (<root>/config.json). Templates are parsed once, cached and shared; a path
// that failed is remembered, so it is reported once and not retried.
class Resources {
 public:
  Resources(World& world, std::filesystem::path root);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  static Resources& current();
  static bool hasCurrent();

  const std::filesystem::path& root() const { return root_; }
  AssetErrors& errors() { return errors_; }

  // Null (and the problem reported) when the template is missing or malformed.
  SceneObject* loadTemplate(std::string_view resourcePath);
  // Every template of a folder, ascending by file name, appended to `out`. The folder is read
  // once; later calls hand out the same templates.
  void loadAllTemplates(std::string_view folder, std::vector<SceneObject*>& out);
  bool templateExists(std::string_view resourcePath) const;

  // The file behind a resource path with the given extension (".json", ".wav").
  std::filesystem::path fileOf(std::string_view resourcePath, std::string_view extension) const;
  // Parses a JSON file; a missing or malformed file is reported and gives false.
  bool readJson(const std::filesystem::path& file, nlohmann::json& out);

  // Builds the scene named like `scene` from its file; the world's scene loader. A scene
  // without a file is reported once, however often it is asked for.
  bool buildScene(World& world, Scene& scene);
  // The file of a scene (<root>/scenes/<name>.json), and whether it is there.
  std::filesystem::path sceneFile(std::string_view name) const;
  bool sceneExists(std::string_view name) const;
  // The configuration file; an empty object when there is none.
  const nlohmann::json& config();
  // Replaces configured values by these (an object of key and value), for the session only:
  // the command line's choices win over the file's.
  void overrideConfig(const nlohmann::json& values);

  // Loads every template and scene under the root afresh and reports every problem found
  // (templates already loaded stay as they are), then checks the configuration: that it is
  // there, that "buildScenes" names scenes with files, and whatever the config checks ask.
  // Returns the problems (empty when all is well).
  std::vector<std::string> validateAll();

  // What the game expects of its data beyond single files (configured values it reads, scenes it
  // loads by name) is checked by functions it registers; each reports problems with `config`
  // through `context` (naming config.json and the JSON path) or straight into errors().
  using ConfigCheck = void (*)(Resources& resources, const nlohmann::json& config,
                               LoadContext& context);
  static void addConfigCheck(ConfigCheck check);

  // Folders of other data than templates (meshes, materials) name the check that validateAll
  // runs on each of their files; the module that reads the data registers it.
  using DataFileCheck = void (*)(Resources& resources, const std::filesystem::path& file);
  static void setDataFileCheck(const std::string& folder, DataFileCheck check);

  // How messages name a file: "assets/Meshes/Crate.json".
  std::string relativeName(const std::filesystem::path& file) const;

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  World& world_;
  std::filesystem::path root_;
  AssetErrors errors_;
  std::unordered_map<std::string, SceneObject*, StringHash, std::equal_to<>> templates_;
  std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>> folders_;
  std::unordered_set<std::string> scenesReported_;
  // The templates being built, outermost first: one placing another that is already on the way
  // is a cycle, named by this chain.
  std::vector<std::string> loading_;
  nlohmann::json config_;
  bool configLoaded_ = false;

  void validateConfig();
};

}  // namespace kv
