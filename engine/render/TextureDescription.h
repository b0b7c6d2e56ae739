#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace kv {

// A texture made by one of the generators, as data names it: a generator name ("grid",
// "checker", "softDot", "star", "starField", "white") or an object with the generator's
// parameters:
//   {"generator": "grid", "size": 128, "cells": 8, "lineWidth": 2,
//    "fill": [0.4, 0.4, 0.5], "line": [1, 1, 1]}
//   {"generator": "checker", "size": 64, "cells": 8, "a": [..], "b": [..]}
//   {"generator": "softDot" | "star", "size": 64}
//   {"generator": "starField", "size": 256, "stars": 120}
class TextureDescription {
 public:
  // A new texture; null, with the problems reported, when the description is not sound.
  static std::shared_ptr<const render::Texture> build(const nlohmann::json& json,
                                                      LoadContext& context);
};

}  // namespace kv
