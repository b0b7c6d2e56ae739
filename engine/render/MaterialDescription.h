#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace kv {

// A material as data writes it, either as an entry of a renderer's `materials` or as a file
// assets/Materials/<name>.json:
//   {"base": "Hull", "color": [0.8, 0.2, 0.2], "emission": [0, 0, 0], "texture": "grid",
//    "textureScale": [4, 4], "textureOffset": [0, 0], "blend": "opaque" | "alpha" | "additive",
//    "lit": true, "cull": true}
// Every key is optional: "base" starts from a material file, the other keys change what they
// name. Colours are [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
class MaterialDescription {
 public:
  // Reads `json` over `material`. Returns false (problems reported) when it is not sound.
  static bool read(const nlohmann::json& json, LoadContext& context, render::Material& material);
};

}  // namespace kv
