#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace kv {

// The meshes, materials and textures that data describes, each built once and shared by
// everything that names it: mesh files by file, inline meshes and textures by the canonical
// text of their description. Files are read from the current Resources' data folder; a file
// that failed is remembered, so it is reported once and not read again. The caches live for
// the process, like the GPU copies keyed by the meshes' ids.
class RenderAssets {
 public:
  // A mesh field's value: a mesh file name or an inline description.
  static std::shared_ptr<const render::Mesh> mesh(const nlohmann::json& json, LoadContext& context);
  // assets/Meshes/<name>.json; null (and the problem reported) when missing or not sound.
  static std::shared_ptr<const render::Mesh> meshFile(std::string_view name);
  // assets/Materials/<name>.json into `out`; false (problem reported) when it cannot be used.
  static bool material(std::string_view name, render::Material& out);
  static std::shared_ptr<const render::Texture> texture(const nlohmann::json& json,
                                                        LoadContext& context);

  // Lets Resources::validateAll check every mesh and material file.
  static void registerDataFileChecks();
};

}  // namespace kv
