#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace kv::render {

struct GlMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  // The sizes the buffers were made with: a re-upload of the same size rewrites them in place.
  std::size_t vertexBytes = 0;
  std::size_t indexBytes = 0;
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
  void uploadMesh(GlMesh& out, const Mesh& mesh);
  std::unordered_map<uint64_t, GlMesh> meshes_;
  // Meshes that change every frame (merged parts that move) are re-uploaded every frame: their
  // vertices are interleaved into this one reused buffer.
  std::vector<float> interleaved_;
  std::unordered_map<uint64_t, GlTexture> textures_;
  uint64_t frame_ = 0;
};

}  // namespace kv::render
