/*
 * Reads mesh, material and texture fields from JSON, leaving names and shared results to
 * RenderAssets.
 */
#include "engine/render/RenderFieldCodecs.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/MaterialDescription.h"
#include "engine/render/RenderAssets.h"

namespace kv {

void FieldCodec<std::shared_ptr<const render::Mesh>>::read(
    std::shared_ptr<const render::Mesh>& value, const nlohmann::json& json, LoadContext& context) {
  value = RenderAssets::mesh(json, context);
}

void FieldCodec<render::Material>::read(render::Material& value, const nlohmann::json& json,
                                        LoadContext& context) {
  if (json.is_string()) {
    const std::string name = json.get<std::string>();
    // On failure the field keeps the value it had, since material() writes only on success.
    if (!RenderAssets::material(name, value)) {
      context.error("material \"" + name + "\" could not be loaded");
    }
    return;
  }
  // Reading into a copy keeps a failed description from leaving the field half changed.
  render::Material read = value;
  if (MaterialDescription::read(json, context, read)) value = read;
}

void FieldCodec<std::shared_ptr<const render::Texture>>::read(
    std::shared_ptr<const render::Texture>& value, const nlohmann::json& json,
    LoadContext& context) {
  // Null is handled here because texture() has no case of its own for it.
  value = json.is_null() ? nullptr : RenderAssets::texture(json, context);
}

}  // namespace kv
