#pragma once

#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"

namespace kv::render {

// The glow post-effect on one camera's viewport of the scene target. extract() keeps what is
// brighter than the threshold at a quarter of the viewport's size and blurs it both ways
// (three small draws); the blurred light then goes back either with the final composite,
// which puts the scene on the screen and adds the glow in the same pass, or, when the scene
// target itself must hold it (an offscreen frame, a camera drawn over the glowing one), by
// addTo().
class GlGlow {
 public:
  // Linked from `binaries` where they hold the programs (may be null).
  bool init(const ProgramBinaryCache* binaries);
  // `viewport` in scene pixels (x, y, width, height). Returns the draws issued; leaves the
  // glow's own target bound.
  int extract(const GlRenderTarget& scene, const glm::ivec4& viewport,
              const GlowSettings& settings);
  // Adds the extracted glow to the target that is bound, over `viewport`, `intensity` times.
  void addTo(const glm::ivec4& viewport, float intensity);
  // Draws the scene texture over the whole bound target with the extracted glow added over
  // the part `glowRect` (fractions of the scene: offset xy, size zw), then `tint` over it all
  // as an alpha blend would put it (alpha 0: none). With intensity 0 it only scales the scene
  // up, and needs no glow extracted.
  void composite(const GlRenderTarget& scene, const glm::vec4& glowRect, float intensity,
                 const glm::vec4& tint);

 private:
  struct Pass {
    GlProgram program;
    int source = -1;
    int sourceRect = -1;
    int parameter = -1;  // threshold, step or intensity
  };
  bool build(Pass& pass, const char* name, const char* fragment, const char* parameter,
             const ProgramBinaryCache* binaries);
  static void drawFullscreen(const Pass& pass, unsigned texture, const glm::vec4& sourceRect);
  static void prepareFullscreen();

  Pass bright_, blur_, add_, composite_;
  int sourceTexel_ = -1;  // of the bright pass
  int compositeGlow_ = -1, compositeGlowRect_ = -1, compositeTint_ = -1;
  GlRenderTarget ping_, pong_;
  unsigned emptyVertexArray_ = 0;
};

}  // namespace kv::render
