/*
 * Finds data files under one root folder and turns them into templates, scenes and configuration.
 * Templates are built once by ObjectBuilder and cached by resource path; since a builder calls
 * back into loadTemplate for placed templates, a stack of the paths being loaded guards against
 * cycles. Scenes are built into a Scene supplied by the caller, and the world is given a loader
 * that does so on demand. validateAll walks the whole folder with a temporary template cache, and
 * collects problems in the same error list that ordinary loading uses.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>

#include "engine/assets/DataFileContext.h"
#include "engine/assets/DataReading.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {
namespace {
// The instance constructed last, or null.
Resources* gCurrentResources = nullptr;
// Folders of the data root that hold other kinds of data than templates.
const std::unordered_set<std::string> kNonTemplateFolders{"scenes", "fonts", "Materials", "Meshes",
                                                          "Sounds"};

// Shared by all Resources instances. As a static inside a function the table is constructed on
// first use, so checks can be registered during static initialization, before any instance exists.
std::unordered_map<std::string, Resources::DataFileCheck>& dataFileChecks() {
  static std::unordered_map<std::string, Resources::DataFileCheck> checks;
  return checks;
}

std::vector<Resources::ConfigCheck>& configChecks() {
  static std::vector<Resources::ConfigCheck> checks;
  return checks;
}
}  // namespace

Resources::Resources(World& world, std::filesystem::path root)
    : world_(world), root_(std::move(root)) {
  gCurrentResources = this;
  world_.setDefaultSceneLoader(
      [this](World& target, Scene& scene) { return buildScene(target, scene); });
}

// Templates are released through the world, so the world must outlive this object. The global
// pointer is cleared only if it still points here, because a later instance may have taken it
// over.
Resources::~Resources() {
  for (auto& [path, object] : templates_) world_.destroyTemplate(object);
  if (gCurrentResources == this) gCurrentResources = nullptr;
}

// Needs a live instance; ask hasCurrent() first where there may be none.
Resources& Resources::current() {
  return *gCurrentResources;
}
bool Resources::hasCurrent() {
  return gCurrentResources != nullptr;
}

std::filesystem::path Resources::fileOf(std::string_view resourcePath,
                                        std::string_view extension) const {
  std::filesystem::path file = root_ / std::filesystem::path(std::string(resourcePath));
  // Appends rather than replaces, so a dot in the name survives: "Enemies/Drone.v2" becomes
  // "Enemies/Drone.v2.json".
  file += std::string(extension);
  return file;
}

// Name for messages, always under "assets/" whatever the root folder is called. If no relative
// path can be formed, the path is shown as given.
std::string Resources::relativeName(const std::filesystem::path& file) const {
  std::error_code ignored;
  const std::filesystem::path relative = std::filesystem::relative(file, root_, ignored);
  return relative.empty() ? file.string() : ("assets/" + relative.generic_string());
}

// Reports its own failures, so callers need only stop. `out` is assigned after a successful parse
// and otherwise keeps its value.
bool Resources::readJson(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    errors_.add(relativeName(file) + ": cannot be read");
    return false;
  }
  try {
    out = nlohmann::json::parse(stream, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& failure) {
    // The parser's message names the byte position ("at line 3, column 7").
    errors_.add(relativeName(file) + ": malformed JSON: " + failure.what());
    return false;
  }
  return true;
}

bool Resources::templateExists(std::string_view resourcePath) const {
  return std::filesystem::is_regular_file(fileOf(resourcePath, ".json"));
}

// Returns the cached tree, or builds and caches it. The tree belongs to this object, so callers
// place copies of it. Null means the template could not be loaded.
SceneObject* Resources::loadTemplate(std::string_view resourcePath) {
  if (auto found = templates_.find(resourcePath); found != templates_.end()) {
    return found->second;
  }
  const std::string key(resourcePath);
  const std::filesystem::path file = fileOf(resourcePath, ".json");
  // A path that is still being loaded has been reached again from within itself. With X, A, B on
  // the stack and A requested, the message starts at A and reads "A → B → A". Nothing is cached
  // here: emplace below keeps an existing entry, so a null stored now would shut out the result of
  // the outer load.
  if (const auto first = std::find(loading_.begin(), loading_.end(), key);
      first != loading_.end()) {
    std::string chain;
    for (auto link = first; link != loading_.end(); ++link) chain += *link + " → ";
    errors_.add(relativeName(file) + ": templates place each other in a cycle: " + chain + key);
    return nullptr;
  }
  SceneObject* built = nullptr;
  if (!std::filesystem::is_regular_file(file)) {
    errors_.add("no template \"" + key + "\" (looked for " + relativeName(file) + ")");
  } else if (nlohmann::json json; readJson(file, json)) {
    loading_.push_back(key);
    ObjectBuilder builder(world_, *this, relativeName(file), errors_);
    built = builder.buildTemplate(json, std::filesystem::path(key).filename().string());
    loading_.pop_back();
  }
  // Failures are stored as null too, so a missing or malformed file is read and reported once, not
  // at every placement.
  templates_.emplace(key, built);
  return built;
}

// Appends the templates directly inside the folder to `out`, without descending into subfolders.
// The list is remembered per folder, including an empty one after a failed listing, so files added
// later are not noticed.
void Resources::loadAllTemplates(std::string_view folder, std::vector<SceneObject*>& out) {
  if (auto found = folders_.find(folder); found != folders_.end()) {
    out.insert(out.end(), found->second.begin(), found->second.end());
    return;
  }
  std::vector<SceneObject*>& loaded = folders_[std::string(folder)];
  const std::filesystem::path directory = root_ / std::filesystem::path(std::string(folder));
  std::vector<std::string> names;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(directory, failure)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      names.push_back(entry.path().stem().string());
    }
  }
  if (failure) errors_.add(relativeName(directory) + ": cannot list the folder");
  // Directory iteration has no defined order; sorting gives callers the same sequence on every
  // machine.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (SceneObject* made = loadTemplate(std::string(folder) + "/" + name)) loaded.push_back(made);
  }
  out.insert(out.end(), loaded.begin(), loaded.end());
}

std::filesystem::path Resources::sceneFile(std::string_view name) const {
  return root_ / "scenes" / (std::string(name) + ".json");
}

bool Resources::sceneExists(std::string_view name) const {
  std::error_code ignored;
  return std::filesystem::is_regular_file(sceneFile(name), ignored);
}

bool Resources::buildScene(World& world, Scene& scene) {
  const std::filesystem::path file = sceneFile(scene.name().view());
  if (!sceneExists(scene.name().view())) {
    // insert() tells whether the name is new, so a scene requested repeatedly is reported once but
    // refused each time.
    if (scenesReported_.insert(scene.name().str()).second) {
      errors_.add("no scene \"" + scene.name().str() + "\" (looked for " + relativeName(file) +
                  ")");
    }
    return false;
  }
  nlohmann::json json;
  if (!readJson(file, json)) return false;
  ObjectBuilder builder(world, *this, relativeName(file), errors_);
  return builder.buildScene(json, scene);
}

const nlohmann::json& Resources::config() {
  if (!configLoaded_) {
    // Set before reading so that a failed attempt is not repeated. Whatever goes wrong, callers
    // get an object, possibly empty; a missing file is reported by validateConfig, not here.
    configLoaded_ = true;
    const std::filesystem::path file = root_ / "config.json";
    if (!std::filesystem::exists(file) || !readJson(file, config_) || !config_.is_object()) {
      config_ = nlohmann::json::object();
    }
  }
  return config_;
}

// One check per folder: a second registration for the same folder replaces the first.
void Resources::setDataFileCheck(const std::string& folder, DataFileCheck check) {
  dataFileChecks()[folder] = check;
}

void Resources::addConfigCheck(ConfigCheck check) {
  std::vector<ConfigCheck>& checks = configChecks();
  if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

// Reads the file afresh instead of using config_, so values set by overrideConfig do not hide a
// problem in it. After a failed read it goes on with an empty object, which the registered checks
// can then rely on being an object.
void Resources::validateConfig() {
  const std::filesystem::path file = root_ / "config.json";
  DataFileContext context(relativeName(file), errors_);
  nlohmann::json config = nlohmann::json::object();
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    errors_.add(relativeName(file) + ": missing");
  } else if (nlohmann::json read; readJson(file, read)) {
    if (read.is_object()) {
      config = std::move(read);
    } else {
      context.error("expected an object, found " + detail::describeJson(read));
    }
  }

  std::vector<std::string> scenes;
  if (!config.contains("buildScenes")) {
    data::errorAt("buildScenes", "missing: the scenes to start with", context);
  } else {
    const int before = context.problems();
    data::readMember(scenes, config, "buildScenes", context);
    // An empty list is reported only if reading it raised no problem; otherwise a value of the
    // wrong type would be listed twice.
    if (scenes.empty() && context.problems() == before) {
      data::errorAt("buildScenes", "names no scene to start with", context);
    }
  }
  context.pushPath("buildScenes");
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (sceneExists(scenes[i])) continue;
    context.pushIndex(i);
    context.error("no scene \"" + scenes[i] + "\" (looked for " +
                  relativeName(sceneFile(scenes[i])) + ")");
    context.popPath();
  }
  context.popPath();
  for (ConfigCheck check : configChecks()) check(*this, config, context);
}

void Resources::overrideConfig(const nlohmann::json& values) {
  // Loads the file first; otherwise a later first call to config() would read it over these
  // values. Each key is replaced whole, so a nested object given here is not merged with the one
  // in the file.
  config();
  if (!values.is_object()) return;
  for (const auto& [key, value] : values.items()) config_[key] = value;
}

// Logging is off during the pass because the problems are returned as a list; each way out has to
// turn it on again. Problems gathered before the call are dropped.
std::vector<std::string> Resources::validateAll() {
  errors_.clear();
  errors_.setLogging(false);
  std::error_code missing;
  if (!std::filesystem::is_directory(root_, missing)) {
    errors_.add("no data folder at " + root_.string());
    errors_.setLogging(true);
    return errors_.lines();
  }
  // Every file is read afresh, so that templates loaded (and cached) before the pass have
  // their problems listed too; the cache in use is put back untouched afterwards.
  decltype(templates_) inUse;
  inUse.swap(templates_);
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  for (auto it = std::filesystem::recursive_directory_iterator(root_, failure);
       it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  // Sorted so that problems come in the same order on every run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path relative = std::filesystem::relative(file, root_);
    // The first part of the path decides how a file is checked: "Enemies" for Enemies/Drone.json.
    // A file directly in the root yields its own name, matches no folder in the set, and is
    // treated as a template.
    const std::string first = relative.begin()->string();
    if (relative == "config.json") {
      continue;  // checked as a whole below
    } else if (first == "scenes") {
      // Scenes are built into a scratch world scene and thrown away unseen.
      Scene scratch(Name(file.stem().string()), -1);
      nlohmann::json json;
      if (readJson(file, json)) {
        ObjectBuilder builder(world_, *this, relativeName(file), errors_);
        builder.buildScene(json, scratch);
      }
      std::vector<SceneObject*> roots;
      scratch.rootObjects(roots);
      // The scratch scene's objects must be discarded by hand, and before the scene goes out of
      // scope at the end of this branch.
      for (SceneObject* root : roots) world_.discardUnattached(root);
    } else if (auto check = dataFileChecks().find(first); check != dataFileChecks().end()) {
      check->second(*this, file);
    } else if (!kNonTemplateFolders.count(first)) {
      std::filesystem::path resource = relative;
      resource.replace_extension();
      // Goes through the temporary cache, so a template already loaded because another file places
      // it is not built or reported again.
      loadTemplate(resource.generic_string());
    }
  }
  // Runs before the cleanup, so templates that a config check loads are released with the others.
  validateConfig();
  // At this point templates_ holds only what the pass loaded; the swap must come after this loop,
  // or the templates in use would be destroyed instead.
  for (auto& [path, object] : templates_) world_.destroyTemplate(object);
  templates_.swap(inUse);
  errors_.setLogging(true);
  return errors_.lines();
}

}  // namespace kv
