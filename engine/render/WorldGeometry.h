#pragma once

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextLayout.h"

namespace kv::render {

// Builds the camera-dependent unlit geometry of a frame for one camera: sprites, lines and 3D
// texts (in that order), then the particle systems as camera-facing quads.
class WorldGeometry {
 public:
  explicit WorldGeometry(const Font& font) : font_(font), layout_(font) {}

  void build(const RenderFrame& frame, const CameraView& camera, RenderStats& stats,
             DynamicGeometry& out);

 private:
  void addSprite(const SpriteItem& sprite, DynamicGeometry& out) const;
  void addLine(const RenderFrame& frame, const LineItem& line, const glm::vec3& viewDirection,
               DynamicGeometry& out) const;
  void addText(const RenderFrame& frame, const TextItem& text, RenderStats& stats,
               DynamicGeometry& out);
  void addParticles(const RenderFrame& frame, const ParticleSystemItem& system,
                    const glm::vec3& right, const glm::vec3& up, RenderStats& stats,
                    DynamicGeometry& out) const;

  const Font& font_;
  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace kv::render
