#pragma once

#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"

namespace kv::render {

// The glow post-effect on one camera's viewport of the scene target: keep what is brighter
// than the threshold at half resolution, blur it both ways, and add it back. Four draws.
class GlGlow {
 public:
  bool init();
  // `viewport` in scene pixels (x, y, width, height). Leaves the scene target bound. Returns
  // the draw calls issued.
  int apply(const GlRenderTarget& scene, const glm::ivec4& viewport, const GlowSettings& settings);

 private:
  struct Pass {
    GlProgram program;
    int source = -1;
    int sourceRect = -1;
    int parameter = -1;  // threshold, step or intensity
  };
  bool build(Pass& pass, const char* name, const char* fragment, const char* parameter);
  static void drawFullscreen(const Pass& pass, unsigned texture, const glm::vec4& sourceRect);

  Pass bright_, blur_, composite_;
  GlRenderTarget ping_, pong_;
  unsigned emptyVertexArray_ = 0;
};

}  // namespace kv::render
