#pragma once

// How component fields of the rendering types are written in templates and scenes.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace kv {

// A mesh file name ("Crate" is assets/Meshes/Crate.json) or an inline {"parts": [...]}
// (see MeshDescription); null for none. Equal descriptions share one mesh.
template <>
struct FieldCodec<std::shared_ptr<const render::Mesh>> {
  static constexpr const char* kTypeName = "mesh";
  static void read(std::shared_ptr<const render::Mesh>& value, const nlohmann::json& json,
                   LoadContext& context);
};

// A material file name ("Hull" is assets/Materials/Hull.json) or an inline material (see
// MaterialDescription). The renderer gets its own copy either way.
template <>
struct FieldCodec<render::Material> {
  static constexpr const char* kTypeName = "material";
  static void read(render::Material& value, const nlohmann::json& json, LoadContext& context);
};

// A generated texture by name or with parameters (see TextureDescription); null for none.
template <>
struct FieldCodec<std::shared_ptr<const render::Texture>> {
  static constexpr const char* kTypeName = "texture";
  static void read(std::shared_ptr<const render::Texture>& value, const nlohmann::json& json,
                   LoadContext& context);
};

template <>
struct EnumNames<render::BlendMode> {
  static constexpr std::array<std::string_view, 3> names{"opaque", "alpha", "additive"};
};

}  // namespace kv
