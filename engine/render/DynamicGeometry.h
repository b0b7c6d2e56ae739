#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace kv::render {

struct DynamicVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour;
};

// A run of triangles drawn with one texture and blend mode. Opaque ones are drawn without
// blending: the pixel is replaced, not read back and mixed.
struct DynamicBatch {
  const Texture* texture = nullptr;  // none: plain white
  BlendMode blend = BlendMode::Alpha;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Unlit geometry rebuilt on the CPU every frame (particles, sprites, lines, text, interface),
// kept in draw order. Consecutive shapes with the same texture and blend share a batch, so a
// whole particle system or all text of one font is one draw.
class DynamicGeometry {
 public:
  void clear();
  // Corners in order around the quad.
  void quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& colour,
            const Texture* texture, BlendMode blend);
  // A convex polygon drawn as a fan from its first vertex.
  void convexPolygon(std::span<const DynamicVertex> polygon, const Texture* texture,
                     BlendMode blend);

  const std::vector<DynamicVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DynamicBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }

 private:
  void useBatch(const Texture* texture, BlendMode blend);
  std::vector<DynamicVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DynamicBatch> batches_;
};

}  // namespace kv::render
