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

// How a glyph drawn from a font's distance atlas looks: its fill, an outline around it and a
// shadow of the fill under both. Edges are the atlas values (out of 1) where the fill and the
// outline end; the shadow is read that far away in the atlas (uv). valuePerUv is how fast the
// atlas's values change along u and v, which sets how wide a pixel's smoothing of the edges
// is. A colour of alpha 0 turns its layer off.
struct GlyphLook {
  glm::vec4 fill{1.0f};
  glm::vec4 outline{0.0f};
  glm::vec4 shadow{0.0f};
  glm::vec2 shadowShift{0.0f};
  float fillEdge = 0.5f;
  float outlineEdge = 0.5f;
  glm::vec2 valuePerUv{0.0f};
};

struct GlyphVertex {
  glm::vec3 position;
  glm::vec2 uv;
  GlyphLook look;
};

// A run of triangles drawn with one texture and blend mode. Opaque ones are drawn without
// blending: the pixel is replaced, not read back and mixed. Glyph batches index the glyph
// vertices and are drawn with the text shader; the others index the plain ones.
struct DynamicBatch {
  const Texture* texture = nullptr;  // none: plain white
  BlendMode blend = BlendMode::Alpha;
  bool glyphs = false;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Unlit geometry rebuilt on the CPU every frame (particles, sprites, lines, text, interface),
// kept in draw order. Consecutive shapes with the same texture and blend share a batch, so a
// whole particle system or all text of one font is one draw, whatever each text's look.
class DynamicGeometry {
 public:
  void clear();
  // Corners in order around the quad.
  void quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& colour,
            const Texture* texture, BlendMode blend);
  // A convex polygon drawn as a fan from its first vertex.
  void convexPolygon(std::span<const DynamicVertex> polygon, const Texture* texture,
                     BlendMode blend);
  // One glyph's quad from a distance atlas, outline and shadow included.
  void glyph(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const GlyphLook& look,
             const Texture& atlas);

  const std::vector<DynamicVertex>& vertices() const { return vertices_; }
  const std::vector<GlyphVertex>& glyphVertices() const { return glyphVertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DynamicBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }

 private:
  void useBatch(const Texture* texture, BlendMode blend, bool glyphs);
  // The six indices of a quad whose corners start at `base`, added to the current batch.
  void addQuadIndices(uint32_t base);
  std::vector<DynamicVertex> vertices_;
  std::vector<GlyphVertex> glyphVertices_;
  std::vector<uint32_t> indices_;
  std::vector<DynamicBatch> batches_;
};

}  // namespace kv::render
