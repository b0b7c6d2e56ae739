#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace kv::render {

struct GlMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  uint64_t revision = 0;
  uint64_t lastUsedFrame = 0;
};

struct GlTexture {
  unsigned name = 0;
  uint64_t revision = 0;
  uint64_t lastUsedFrame = 0;
};

// GPU copies of meshes and textures, keyed by their process-unique ids: uploaded on first use,
// re-uploaded when the revision changes, and released after going unused for a while (the
// cache never holds pointers to the meshes and textures themselves, so they may die freely).
class GlResourceCache {
 public:
  GlResourceCache() = default;
  GlResourceCache(const GlResourceCache&) = delete;
  GlResourceCache& operator=(const GlResourceCache&) = delete;
  ~GlResourceCache();

  // The mesh's vertex array, with attributes 0-2 (position, normal, uv) set up and the index
  // buffer bound to it.
  const GlMesh& mesh(const Mesh& mesh);
  unsigned texture(const Texture& texture);

  // Called once per frame: advances the clock used to find stale entries and drops them.
  void endFrame();
  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size(); }

 private:
  static void release(const GlMesh& mesh);
  std::unordered_map<uint64_t, GlMesh> meshes_;
  std::unordered_map<uint64_t, GlTexture> textures_;
  uint64_t frame_ = 0;
};

}  // namespace kv::render
