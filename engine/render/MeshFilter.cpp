/*
 * Looks a mesh up by name through RenderAssets and holds the result.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/RenderAssets.h"

namespace kv {

void MeshFilter::setMesh(std::string_view name) {
  mesh_ = RenderAssets::meshFile(name);
}

}  // namespace kv
