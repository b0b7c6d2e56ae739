#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

namespace kv {

// A mesh assembled from primitives, as data writes it (inline in a MeshFilter, or as a file
// assets/Meshes/<name>.json):
//   {"parts": [{"shape": "box", "size": [1, 1, 1], "position": [0, 0, 0],
//               "rotation": [0, 45, 0], "scale": [1, 1, 1], "material": 0}, ...]}
// Each part is placed by position, rotation (Euler degrees) and scale and drawn with the
// renderer's material at index "material" (submesh i pairs with material i). Shapes and their
// parameters (all optional, defaults in brackets):
//   box, wedge   size [1, 1, 1]
//   plane, quad  size [1, 1]            (plane in xz facing +y, quad in xy facing -z)
//   sphere       radius [0.5], segments [12], rings [8]
//   cylinder     radius [0.5], height [1], segments [12]
//   cone         radius [0.5], height [1], segments [12]
//   capsule      radius [0.5], height [2], segments [12], capRings [3]
//   torus        majorRadius [0.5], minorRadius [0.15], majorSegments [16], minorSegments [8]
//   extrude      profile [[x, y], ...] (at least 3 points, required), depth [0.2]
//   lathe        profile [[radius, height], ...] (at least 2 points, required), segments [12]
class MeshDescription {
 public:
  static constexpr int kMaxMaterials = 32;

  // Builds the geometry into `out`. Returns false (problems reported) when it is not sound.
  static bool build(const nlohmann::json& json, LoadContext& context, render::MeshData& out);
};

}  // namespace kv
