/*
 * Builds meshes, materials and textures from JSON and keeps them in process-wide maps, so that
 * later requests for the same thing get the stored result. Inline descriptions are keyed by their
 * dumped text and files by their path. A failed file is stored as a failure, while a failed inline
 * description is not stored and is built again next time. The check functions at the end of the
 * anonymous namespace read files only for the errors they raise and store nothing in these maps.
 */
#include "engine/render/RenderAssets.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/DataFileContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/TextureDescription.h"

namespace kv {
namespace {

using Json = nlohmann::json;

// In the two file maps a missing key means the file has not been tried, while a null mesh or an
// empty optional means it was tried and failed. materialsLoading holds the paths of materials
// whose read is still under way.
struct Caches {
  std::unordered_map<std::string, std::shared_ptr<const render::Mesh>> inlineMeshes;
  std::unordered_map<std::string, std::shared_ptr<const render::Mesh>> meshFiles;
  std::unordered_map<std::string, std::optional<render::Material>> materialFiles;
  std::unordered_set<std::string> materialsLoading;
  std::unordered_map<std::string, std::shared_ptr<const render::Texture>> textures;
};

Caches& caches() {
  static Caches instance;
  return instance;
}

// A data file of one kind, such as {"Meshes", "mesh"}.
struct DataKind {
  std::string_view folder;
  std::string_view noun;
};
constexpr DataKind kMeshes{"Meshes", "mesh"};
constexpr DataKind kMaterials{"Materials", "material"};

// Where the file of `name` is; empty when there is no data folder to look in.
std::filesystem::path fileOf(DataKind kind, std::string_view name) {
  if (!Resources::hasCurrent()) return {};
  // For kMeshes and "Crate" this asks for "Meshes/Crate" with the extension ".json".
  return Resources::current().fileOf(std::string(kind.folder) + "/" + std::string(name), ".json");
}

// Reads the file of `name`; false when there is no data folder, no file or no JSON, each
// reported.
bool readDataFile(DataKind kind, std::string_view name, const std::filesystem::path& file,
                  Json& json) {
  const std::string what = std::string(kind.noun) + " \"" + std::string(name) + "\"";
  // fileOf gives an empty path when there is no current Resources, so this test must come before
  // the call to Resources::current() below.
  if (file.empty()) {
    log::error(what + ": no data folder to load it from");
    return false;
  }
  Resources& resources = Resources::current();
  if (!std::filesystem::is_regular_file(file)) {
    resources.errors().add("no " + what + " (looked for " + resources.relativeName(file) + ")");
    return false;
  }
  return resources.readJson(file, json);
}

// Gives null when the description does not build, so partly filled mesh data never becomes a Mesh.
std::shared_ptr<const render::Mesh> buildMesh(const Json& json, LoadContext& context,
                                              std::string name) {
  render::MeshData data;
  if (!MeshDescription::build(json, context, data)) return nullptr;
  return std::make_shared<const render::Mesh>(std::move(data), std::move(name));
}

// Builds the mesh for its side effect alone: problems go to resources.errors() under the file's
// relative name, and the data is dropped.
void checkMeshFile(Resources& resources, const std::filesystem::path& file) {
  Json json;
  if (!resources.readJson(file, json)) return;
  DataFileContext context(resources.relativeName(file), resources.errors());
  render::MeshData ignored;
  MeshDescription::build(json, context, ignored);
}

void checkMaterialFile(Resources& resources, const std::filesystem::path& file) {
  Json json;
  if (!resources.readJson(file, json)) return;
  DataFileContext context(resources.relativeName(file), resources.errors());
  render::Material ignored;
  MaterialDescription::read(json, context, ignored);
}

}  // namespace

std::shared_ptr<const render::Mesh> RenderAssets::mesh(const Json& json, LoadContext& context) {
  // Null means no mesh and is not an error, unlike the null returned for a name that fails to
  // load.
  if (json.is_null()) return nullptr;
  if (json.is_string()) {
    const std::string name = json.get<std::string>();
    auto found = meshFile(name);
    if (!found) context.error("mesh \"" + name + "\" could not be loaded");
    return found;
  }
  if (!json.is_object()) {
    context.error("expected a mesh file name or {\"parts\": [...]}");
    return nullptr;
  }
  // The JSON library keeps object keys sorted, so descriptions that differ only in key order or
  // spacing dump to the same text and share one mesh. The order of array elements still counts.
  std::string key = json.dump();
  auto& cache = caches().inlineMeshes;
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  auto built = buildMesh(json, context, "inline");
  // Only sound descriptions are kept: a broken one is reported wherever it appears.
  if (built) cache.emplace(std::move(key), built);
  return built;
}

std::shared_ptr<const render::Mesh> RenderAssets::meshFile(std::string_view name) {
  const std::filesystem::path file = fileOf(kMeshes, name);
  auto& cache = caches().meshFiles;
  const std::string key = file.string();
  // A hit may hold null: the file failed before, and the caller gets that null without another
  // read.
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  Json json;
  std::shared_ptr<const render::Mesh> built;
  if (readDataFile(kMeshes, name, file, json)) {
    Resources& resources = Resources::current();
    DataFileContext context(resources.relativeName(file), resources.errors());
    built = buildMesh(json, context, std::string(name));
  }
  // Failures are stored too, but not under the empty key, which stands for having no data folder;
  // a later call can then still succeed once there is one.
  if (!key.empty()) cache.emplace(key, built);
  return built;
}

// Writes `out` only on success, so a caller's material is untouched when this returns false.
bool RenderAssets::material(std::string_view name, render::Material& out) {
  const std::filesystem::path file = fileOf(kMaterials, name);
  Caches& c = caches();
  const std::string key = file.string();
  if (auto found = c.materialFiles.find(key); found != c.materialFiles.end()) {
    if (found->second) out = *found->second;
    return found->second.has_value();
  }
  // Reached when reading a material asks for the same file again. If A is based on B and B on A,
  // the inner request for A finds its key here and returns false instead of recursing without end.
  if (c.materialsLoading.count(key)) {
    Resources::current().errors().add(Resources::current().relativeName(file) +
                                      ": material is its own base");
    return false;
  }
  Json json;
  std::optional<render::Material> built;
  if (readDataFile(kMaterials, name, file, json)) {
    Resources& resources = Resources::current();
    DataFileContext context(resources.relativeName(file), resources.errors());
    c.materialsLoading.insert(key);
    render::Material material;
    if (MaterialDescription::read(json, context, material)) built = material;
    // The mark covers just the read; left in place, it would make a later request that misses the
    // cache look like a cycle.
    c.materialsLoading.erase(key);
  }
  if (!key.empty()) c.materialFiles.emplace(key, built);
  if (built) out = *built;
  return built.has_value();
}

std::shared_ptr<const render::Texture> RenderAssets::texture(const Json& json,
                                                             LoadContext& context) {
  std::string key = json.dump();
  auto& cache = caches().textures;
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  auto built = TextureDescription::build(json, context);
  // A null result is not kept, so each use of a broken description goes through build again with
  // its own context.
  if (built) cache.emplace(std::move(key), built);
  return built;
}

void RenderAssets::registerDataFileChecks() {
  Resources::setDataFileCheck("Meshes", &checkMeshFile);
  Resources::setDataFileCheck("Materials", &checkMaterialFile);
}

}  // namespace kv
