/*
 * Runs the glow as a chain of fullscreen draws between textures. The bright parts of the scene go
 * into ping_, are blurred across into pong_ and then down back into ping_, where both addTo() and
 * composite() read them. init() has to succeed first, and extract() has to run before a glow is
 * added. The draws share one empty vertex array and a common state setup.
 */
#include "engine/render/gl/GlGlow.h"

#include <algorithm>

#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlShaderSources.h"

namespace kv::render {
namespace {

constexpr glm::vec4 kWhole{0, 0, 1, 1};

}  // namespace

bool GlGlow::build(Pass& pass, const char* name, const char* fragment, const char* parameter,
                   const ProgramBinaryCache* binaries) {
  // Uniform locations exist only once the program has linked, so they are looked up after the
  // build.
  if (!pass.program.build(name, shaders::kFullscreenVertex, fragment, binaries)) return false;
  pass.source = pass.program.location("uSource");
  pass.sourceRect = pass.program.location("uSourceRect");
  pass.parameter = pass.program.location(parameter);
  return true;
}

bool GlGlow::init(const ProgramBinaryCache* binaries) {
  // Core profiles draw nothing without a vertex array bound, even when the vertex shader
  // makes its positions from gl_VertexID.
  gl.GenVertexArrays(1, &emptyVertexArray_);
  if (!build(composite_, "composite", shaders::kCompositeFragment, "uIntensity", binaries) ||
      !build(bright_, "glow bright pass", shaders::kBrightPassFragment, "uThreshold", binaries) ||
      !build(blur_, "glow blur", shaders::kBlurFragment, "uStep", binaries) ||
      !build(add_, "glow add", shaders::kGlowAddFragment, "uIntensity", binaries)) {
    return false;
  }
  sourceTexel_ = bright_.program.location("uSourceTexel");
  compositeGlow_ = composite_.program.location("uGlow");
  compositeGlowRect_ = composite_.program.location("uGlowRect");
  compositeTint_ = composite_.program.location("uTint");
  return true;
}

// Callers turn depth writes back on when done, because a masked depth buffer would also ignore
// glClear. The disabled tests and blending stay off, so later draws must enable what they need.
void GlGlow::prepareFullscreen() {
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_FALSE);
}

void GlGlow::drawFullscreen(const Pass& pass, unsigned texture, const glm::vec4& sourceRect) {
  GlProgram::set(pass.source, 0);
  GlProgram::set(pass.sourceRect, sourceRect);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  // Three vertices with no buffers: the vertex shader works out the positions itself.
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

int GlGlow::extract(const GlRenderTarget& scene, const glm::ivec4& viewport,
                    const GlowSettings& settings) {
  // A 1280x720 viewport gives 320x180; the floor of 1 keeps a viewport under four pixels valid.
  const int w = std::max(viewport.z / 4, 1);
  const int h = std::max(viewport.w / 4, 1);
  // Without both targets nothing is drawn and no GL draw state is prepared; the caller sees 0
  // draws.
  if (!ping_.ensure(w, h, false) || !pong_.ensure(w, h, false)) return 0;
  prepareFullscreen();
  gl.BindVertexArray(emptyVertexArray_);

  const auto sw = static_cast<float>(scene.width());
  const auto sh = static_cast<float>(scene.height());
  // The viewport as fractions of the scene texture, so only this camera's part is sampled.
  const glm::vec4 viewportRect{
      static_cast<float>(viewport.x) / sw, static_cast<float>(viewport.y) / sh,
      static_cast<float>(viewport.z) / sw, static_cast<float>(viewport.w) / sh};

  ping_.bind();
  bright_.program.use();
  GlProgram::set(bright_.parameter, std::clamp(settings.threshold, 0.0f, 0.99f));
  GlProgram::set(sourceTexel_, glm::vec2(1.0f / sw, 1.0f / sh));
  drawFullscreen(bright_, scene.colourTexture(), viewportRect);

  // Steps of 1.5 texels at a quarter of the size reach about ten screen pixels past a bright
  // edge, more with the bilinear scaling up: a visible halo that does not smear the view.
  blur_.program.use();
  // A texture must not be sampled while it is being drawn into, hence the two targets taking
  // turns.
  pong_.bind();
  GlProgram::set(blur_.parameter, glm::vec2(1.5f / static_cast<float>(w), 0.0f));
  drawFullscreen(blur_, ping_.colourTexture(), kWhole);
  ping_.bind();
  GlProgram::set(blur_.parameter, glm::vec2(0.0f, 1.5f / static_cast<float>(h)));
  drawFullscreen(blur_, pong_.colourTexture(), kWhole);
  gl.DepthMask(GL_TRUE);
  return 3;
}

void GlGlow::addTo(const glm::ivec4& viewport, float intensity) {
  prepareFullscreen();
  gl.BindVertexArray(emptyVertexArray_);
  gl.Viewport(viewport.x, viewport.y, viewport.z, viewport.w);
  gl.Enable(GL_BLEND);
  // Colour is summed with what the target holds, while the target's own alpha is kept.
  gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  add_.program.use();
  GlProgram::set(add_.parameter, intensity);
  drawFullscreen(add_, ping_.colourTexture(), kWhole);
  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
}

// Sets no viewport, unlike addTo(), so the one current at the call decides the area covered.
void GlGlow::composite(const GlRenderTarget& scene, const glm::vec4& glowRect, float intensity,
                       const glm::vec4& tint) {
  prepareFullscreen();
  gl.BindVertexArray(emptyVertexArray_);
  composite_.program.use();
  GlProgram::set(composite_.parameter, intensity);
  GlProgram::set(compositeGlowRect_, glowRect);
  GlProgram::set(compositeTint_, tint);
  // The glow uses unit 1 because drawFullscreen puts the scene on unit 0; that call also leaves
  // unit 0 active again.
  GlProgram::set(compositeGlow_, 1);
  gl.ActiveTexture(GL_TEXTURE1);
  gl.BindTexture(GL_TEXTURE_2D, ping_.colourTexture());
  drawFullscreen(composite_, scene.colourTexture(), kWhole);
  gl.DepthMask(GL_TRUE);
}

}  // namespace kv::render
