/*
 * Collects quads, glyphs and polygons into vertex lists, one shared index list and batches that
 * each cover an unbroken run of it. A drawn shape first picks its batch, then appends its
 * vertices, then the indices that make the batch grow. Plain and glyph vertices are numbered
 * separately, so an index has meaning only together with its batch's glyphs flag.
 */
#include "engine/render/DynamicGeometry.h"

namespace kv::render {

void DynamicGeometry::clear() {
  vertices_.clear();
  glyphVertices_.clear();
  indices_.clear();
  batches_.clear();
}

// Only the last batch is compared: joining an earlier one would change the draw order.
void DynamicGeometry::useBatch(const Texture* texture, BlendMode blend, bool glyphs) {
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend &&
      batches_.back().glyphs == glyphs) {
    return;
  }
  // firstIndex is the index count so far, so this must run before the shape adds its own indices.
  batches_.push_back({texture, blend, glyphs, static_cast<uint32_t>(indices_.size()), 0});
}

void DynamicGeometry::addQuadIndices(uint32_t base) {
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().indexCount += 6;
}

void DynamicGeometry::quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                           const glm::vec4& colour, const Texture* texture, BlendMode blend) {
  useBatch(texture, blend, false);
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colour});
  addQuadIndices(base);
}

void DynamicGeometry::glyph(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                            const GlyphLook& look, const Texture& atlas) {
  useBatch(&atlas, BlendMode::Alpha, true);
  const auto base = static_cast<uint32_t>(glyphVertices_.size());
  for (int i = 0; i < 4; ++i) glyphVertices_.push_back({corners[i], uvs[i], look});
  addQuadIndices(base);
}

void DynamicGeometry::convexPolygon(std::span<const DynamicVertex> polygon, const Texture* texture,
                                    BlendMode blend) {
  if (polygon.size() < 3) return;
  useBatch(texture, blend, false);
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), polygon.begin(), polygon.end());
  // Five corners give triangles 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 = 9 indices.
  for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
  batches_.back().indexCount += static_cast<uint32_t>(polygon.size() - 2) * 3;
}

}  // namespace kv::render
