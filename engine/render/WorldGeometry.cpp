/*
 * Turns a frame's sprites, lines, texts and particles into textured quads in world space, appended
 * to one DynamicGeometry. Items on layers the camera does not see are skipped. Sprites and texts
 * are flat shapes placed by their own model matrix, while lines and particles are turned towards
 * the camera, so their corners hold for that camera's rotation only. The glyph buffer is shared by
 * successive texts.
 */
#include "engine/render/WorldGeometry.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/ViewMath.h"

namespace kv::render {
namespace {

// Places a point of the item's local z = 0 plane. The w of 1 lets the translation apply; there is
// no division by the resulting w, so the matrix has to be affine.
glm::vec3 transformPoint(const glm::mat4& m, float x, float y) {
  return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f));
}

// Sprites and particles are drawn with the scene's blended work, after its opaque meshes and
// without writing depth, and their textures fade out at the edges: an opaque material still
// blends them by their alpha.
BlendMode amongBlended(BlendMode blend) {
  return blend == BlendMode::Opaque ? BlendMode::Alpha : blend;
}

}  // namespace

void WorldGeometry::build(const RenderFrame& frame, const CameraView& camera, RenderStats& stats,
                          DynamicGeometry& out) {
  const glm::vec3 forward = view::forward(camera.rotation);
  for (const SpriteItem& sprite : frame.sprites) {
    if (camera.seesLayer(sprite.layer)) addSprite(sprite, out);
  }
  for (const LineItem& line : frame.lines) {
    if (camera.seesLayer(line.layer)) addLine(frame, line, forward, out);
  }
  for (const TextItem& text : frame.texts) {
    if (camera.seesLayer(text.layer)) addText(frame, text, stats, out);
  }
  const glm::vec3 right = view::right(camera.rotation);
  const glm::vec3 up = view::up(camera.rotation);
  for (const ParticleSystemItem& system : frame.particleSystems) {
    if (camera.seesLayer(system.layer)) addParticles(frame, system, right, up, stats, out);
  }
}

void WorldGeometry::addSprite(const SpriteItem& sprite, DynamicGeometry& out) const {
  // The pivot is a fraction of the size and lands on the model's origin: pivot 0.5 with width 2
  // spans -1 to 1, pivot 0 spans 0 to 2.
  const float x0 = -sprite.pivot.x * sprite.size.x;
  const float y0 = -sprite.pivot.y * sprite.size.y;
  const float x1 = x0 + sprite.size.x;
  const float y1 = y0 + sprite.size.y;
  // uvRect holds the offset in xy and the size in zw, so the far corner is their sum.
  const glm::vec4& r = sprite.uvRect;
  const glm::vec3 corners[4] = {
      transformPoint(sprite.model, x0, y0), transformPoint(sprite.model, x1, y0),
      transformPoint(sprite.model, x1, y1), transformPoint(sprite.model, x0, y1)};
  const glm::vec2 uvs[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
  out.quad(corners, uvs, sprite.colour, sprite.texture, amongBlended(sprite.blend));
}

void WorldGeometry::addLine(const RenderFrame& frame, const LineItem& line,
                            const glm::vec3& viewDirection, DynamicGeometry& out) const {
  // Four points make three segments when open and four when looped; the modulo below then joins
  // the last point back to the first.
  const uint32_t segments = line.loop ? line.pointCount : line.pointCount - 1;
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (uint32_t s = 0; s < segments; ++s) {
    const glm::vec3& a = frame.points[line.firstPoint + s];
    const glm::vec3& b = frame.points[line.firstPoint + (s + 1) % line.pointCount];
    // The cross product is perpendicular to both the segment and the view direction, so the ribbon
    // shows its full width to the camera. Dividing by its length leaves half the line width on
    // either side: width 0.2 moves each edge out by 0.1.
    const glm::vec3 across = glm::cross(b - a, viewDirection);
    const float length = glm::length(across);
    if (length < 1e-6f) continue;  // a segment pointing at the camera has no visible width
    const glm::vec3 side = across * (0.5f * line.width / length);
    const glm::vec3 corners[4] = {a - side, b - side, b + side, a + side};
    out.quad(corners, uvs, line.colour, nullptr, BlendMode::Alpha);
  }
}

void WorldGeometry::addText(const RenderFrame& frame, const TextItem& text, RenderStats& stats,
                            DynamicGeometry& out) {
  // Emptied so that the loop and the glyph count below cover this text alone; as a member, the
  // vector keeps its capacity for the next one.
  glyphs_.clear();
  layout_.layout(frame.chars(text.firstChar, text.charCount), text.style.size, text.style.anchor,
                 text.style.alignment, glyphs_);
  GlyphLook look;
  look.fill = text.style.colour;
  look.fillEdge = look.outlineEdge = Font::kEdgeValue;
  look.valuePerUv = font_.valuePerUv();
  for (const GlyphQuad& g : glyphs_) {
    const glm::vec3 corners[4] = {
        transformPoint(text.model, g.min.x, g.min.y), transformPoint(text.model, g.max.x, g.min.y),
        transformPoint(text.model, g.max.x, g.max.y), transformPoint(text.model, g.min.x, g.max.y)};
    // The same corner order as the positions above; changing one without the other would flip or
    // twist the glyph.
    const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    out.glyph(corners, uvs, look, font_.atlas());
  }
  stats.glyphs += static_cast<uint32_t>(glyphs_.size());
}

void WorldGeometry::addParticles(const RenderFrame& frame, const ParticleSystemItem& system,
                                 const glm::vec3& right, const glm::vec3& up, RenderStats& stats,
                                 DynamicGeometry& out) const {
  const Material& material = *system.material;
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (uint32_t i = 0; i < system.count; ++i) {
    const Particle& p = frame.particles[system.firstParticle + i];
    const float half = 0.5f * p.size;
    // Half-size steps along the camera's axes, so the quad is centred on the particle and is
    // p.size wide and high.
    glm::vec3 r = right * half;
    glm::vec3 u = up * half;
    // Turns both axes within the camera's plane, counter-clockwise on screen: at 90 degrees r
    // points along up and u along minus right. Unrotated particles skip the sine and cosine.
    if (p.rotation != 0.0f) {
      const float a = glm::radians(p.rotation);
      const float c = std::cos(a);
      const float s = std::sin(a);
      r = (right * c + up * s) * half;
      u = (up * c - right * s) * half;
    }
    const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                  p.position - r + u};
    out.quad(corners, uvs, p.colour * material.colour, material.texture.get(),
             amongBlended(material.blend));
  }
  stats.particles += system.count;
}

}  // namespace kv::render
