#include "engine/render/gl/GlGlow.h"

#include <algorithm>

#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlShaderSources.h"

namespace kv::render {

bool GlGlow::build(Pass& pass, const char* name, const char* fragment, const char* parameter) {
  if (!pass.program.build(name, shaders::kFullscreenVertex, fragment)) return false;
  pass.source = pass.program.location("uSource");
  pass.sourceRect = pass.program.location("uSourceRect");
  pass.parameter = pass.program.location(parameter);
  return true;
}

bool GlGlow::init() {
  // Core profiles draw nothing without a vertex array bound, even when the vertex shader
  // makes its positions from gl_VertexID.
  gl.GenVertexArrays(1, &emptyVertexArray_);
  return build(bright_, "glow bright pass", shaders::kBrightPassFragment, "uThreshold") &&
         build(blur_, "glow blur", shaders::kBlurFragment, "uStep") &&
         build(composite_, "glow composite", shaders::kCompositeFragment, "uIntensity");
}

void GlGlow::drawFullscreen(const Pass& pass, unsigned texture, const glm::vec4& sourceRect) {
  GlProgram::set(pass.source, 0);
  GlProgram::set(pass.sourceRect, sourceRect);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

int GlGlow::apply(const GlRenderTarget& scene, const glm::ivec4& viewport,
                  const GlowSettings& settings) {
  const int w = std::max(viewport.z / 2, 1);
  const int h = std::max(viewport.w / 2, 1);
  if (!ping_.ensure(w, h, false) || !pong_.ensure(w, h, false)) return 0;

  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_FALSE);
  gl.BindVertexArray(emptyVertexArray_);

  const auto sw = static_cast<float>(scene.width());
  const auto sh = static_cast<float>(scene.height());
  const glm::vec4 viewportRect{
      static_cast<float>(viewport.x) / sw, static_cast<float>(viewport.y) / sh,
      static_cast<float>(viewport.z) / sw, static_cast<float>(viewport.w) / sh};
  const glm::vec4 whole{0, 0, 1, 1};

  ping_.bind();
  bright_.program.use();
  GlProgram::set(bright_.parameter, std::clamp(settings.threshold, 0.0f, 0.99f));
  drawFullscreen(bright_, scene.colourTexture(), viewportRect);

  // Taps spread 1.5 texels apart at half resolution reach about ten screen pixels past a
  // bright edge: a visible halo that does not smear the whole view.
  blur_.program.use();
  pong_.bind();
  GlProgram::set(blur_.parameter, glm::vec2(1.5f / static_cast<float>(w), 0.0f));
  drawFullscreen(blur_, ping_.colourTexture(), whole);
  ping_.bind();
  GlProgram::set(blur_.parameter, glm::vec2(0.0f, 1.5f / static_cast<float>(h)));
  drawFullscreen(blur_, pong_.colourTexture(), whole);

  scene.bind();
  gl.Viewport(viewport.x, viewport.y, viewport.z, viewport.w);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  composite_.program.use();
  GlProgram::set(composite_.parameter, settings.intensity);
  drawFullscreen(composite_, ping_.colourTexture(), whole);
  gl.DepthMask(GL_TRUE);
  return 4;
}

}  // namespace kv::render
