#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessUsage.h"
#include "engine/render/Splash.h"
#include "engine/render/ViewMath.h"
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlShaderSources.h"

namespace kv::render {
namespace {

// Instance matrices feed vertex attributes 3-6, one column each.
constexpr unsigned kFirstInstanceAttribute = 3;

// This frame's vertices into a stream buffer; an empty list leaves it (no batch reads it).
template <typename Vertex>
void streamVertices(unsigned buffer, const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                vertices.data(), GL_STREAM_DRAW);
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::createWindowed(const WindowOptions& options,
                                                     const std::filesystem::path& programCache) {
  std::unique_ptr<SdlGlWindow> window = SdlGlWindow::create(options, false);
  if (!window) return nullptr;
  // The window may have opened smaller than asked, to fit the display.
  const glm::ivec2 size = window->size();
  return start(std::move(window), size.x, size.y, &options.splash, programCache);
}

std::unique_ptr<GlBackend> GlBackend::createOffscreen(int width, int height,
                                                      const std::filesystem::path& programCache) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  return start(SdlGlWindow::create(options, true), width, height, nullptr, programCache);
}

std::unique_ptr<GlBackend> GlBackend::start(std::unique_ptr<SdlGlWindow> window, int width,
                                            int height, const SplashScreen* splash,
                                            const std::filesystem::path& programCache) {
  if (!window) return nullptr;
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(window)));
  if (!backend->init(splash, programCache)) return nullptr;
  backend->resize(width, height);
  return backend;
}

GlBackend::GlBackend(std::unique_ptr<SdlGlWindow> window) : window_(std::move(window)) {}

// The other GL objects are members declared after the window, so they are released while its
// context still exists.
GlBackend::~GlBackend() {
  window_->makeCurrent();
  if (instanceBuffer_) {
    gl.DeleteBuffers(1, &instanceBuffer_);
    gl.DeleteBuffers(1, &dynamicVertices_);
    gl.DeleteBuffers(1, &dynamicIndices_);
    gl.DeleteVertexArrays(1, &dynamicArray_);
    gl.DeleteBuffers(1, &glyphVertices_);
    gl.DeleteVertexArrays(1, &glyphArray_);
  }
}

bool GlBackend::init(const SplashScreen* splash, const std::filesystem::path& programCache) {
  if (!gl.load()) return false;
  log::debug(std::string("renderer: OpenGL ") +
             reinterpret_cast<const char*>(gl.GetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
  cache_ = std::make_unique<GlResourceCache>();
  scene_ = std::make_unique<GlRenderTarget>();
  glow_ = std::make_unique<GlGlow>();
  timer_.init();
  const std::unique_ptr<ProgramBinaryCache> binaries = GlProgram::openBinaryCache(programCache);
  // The splash needs the interface's program only: it is built first and the splash shown
  // before the rest compiles.
  if (!dynamicProgram_.program.build("unlit", shaders::kDynamicVertex, shaders::kDynamicFragment,
                                     binaries.get())) {
    return false;
  }
  dynamicProgram_.viewProjection = dynamicProgram_.program.location("uViewProjection");
  dynamicProgram_.texture = dynamicProgram_.program.location("uTexture");

  gl.GenBuffers(1, &instanceBuffer_);
  gl.GenVertexArrays(1, &dynamicArray_);
  gl.GenBuffers(1, &dynamicVertices_);
  gl.GenBuffers(1, &dynamicIndices_);
  gl.BindVertexArray(dynamicArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, dynamicVertices_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices_);
  constexpr GLsizei stride = sizeof(DynamicVertex);
  for (unsigned a = 0; a < 3; ++a) gl.EnableVertexAttribArray(a);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(offsetof(DynamicVertex, colour)));
  gl.GenVertexArrays(1, &glyphArray_);
  gl.GenBuffers(1, &glyphVertices_);
  gl.BindVertexArray(glyphArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, glyphVertices_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices_);
  constexpr GLsizei glyphStride = sizeof(GlyphVertex);
  // Position, uv, then the look: three colours, the shadow's shift with the two edges, and
  // how fast the atlas's values change.
  constexpr std::size_t look = offsetof(GlyphVertex, look);
  const std::size_t offsets[7] = {
      offsetof(GlyphVertex, position),       offsetof(GlyphVertex, uv),
      look + offsetof(GlyphLook, fill),      look + offsetof(GlyphLook, outline),
      look + offsetof(GlyphLook, shadow),    look + offsetof(GlyphLook, shadowShift),
      look + offsetof(GlyphLook, valuePerUv)};
  const GLint sizes[7] = {3, 2, 4, 4, 4, 4, 2};
  static_assert(offsetof(GlyphLook, outlineEdge) == offsetof(GlyphLook, shadowShift) + 12,
                "the shift and both edges are read as one vec4");
  for (unsigned a = 0; a < 7; ++a) {
    gl.EnableVertexAttribArray(a);
    gl.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, glyphStride,
                           reinterpret_cast<const void*>(offsets[a]));
  }
  gl.BindVertexArray(0);
  if (splash && !window_->offscreen()) {
    splash_ = *splash;
    splashShownMs_ = window_->earlySplashShownMs();
    showSplash();
  }

  if (!glyphProgram_.program.build("text", shaders::kGlyphVertex, shaders::kGlyphFragment,
                                   binaries.get()) ||
      !mesh_.program.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, binaries.get()) ||
      !glow_->init(binaries.get())) {
    return false;
  }
  glyphProgram_.viewProjection = glyphProgram_.program.location("uViewProjection");
  glyphProgram_.texture = glyphProgram_.program.location("uTexture");
  const GlProgram& m = mesh_.program;
  mesh_.viewProjection = m.location("uViewProjection");
  mesh_.uvTransform = m.location("uUvTransform");
  mesh_.texture = m.location("uTexture");
  mesh_.colour = m.location("uColour");
  mesh_.emission = m.location("uEmission");
  mesh_.toLight = m.location("uToLight");
  mesh_.lightColour = m.location("uLightColour");
  mesh_.ambient = m.location("uAmbient");
  mesh_.lit = m.location("uLit");

  font_ = Font::load();
  if (font_) {
    world_.emplace(*font_);
    ui_.emplace(*font_);
  }
  return true;
}

void GlBackend::showSplash() {
  const glm::ivec2 size = window_->drawableSize();
  bindTarget(0, size);
  keepAlpha(false);
  gl.Disable(GL_SCISSOR_TEST);
  const glm::vec4& c = splash_->background;
  gl.ClearColor(c.r, c.g, c.b, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (splash_->logoSize > 0.0f) {
    if (!splashLogo_) splashLogo_ = makeSplashLogo();
    const auto [centre, half] = splashLogoSquare(*splash_, size);
    const glm::vec3 corners[4] = {{centre.x - half, centre.y - half, 0},
                                  {centre.x + half, centre.y - half, 0},
                                  {centre.x + half, centre.y + half, 0},
                                  {centre.x - half, centre.y + half, 0}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    dynamic_.clear();
    dynamic_.quad(corners, uvs, splash_->logoColour, splashLogo_.get(), BlendMode::Alpha);
    keepAlpha(true);
    drawDynamic(
        dynamic_,
        glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f),
        false);
    keepAlpha(false);
  }
  window_->swap();
  if (!splashShownMs_) splashShownMs_ = process::millisecondsSinceExec();
  // The GL window's own splash is up now; the one beneath it can go.
  window_->closeEarlySplash();
}

void GlBackend::resize(int width, int height) {
  if (!window_->offscreen()) window_->setSize(width, height);
  size_ = {std::max(width, 1), std::max(height, 1)};
  if (!window_->offscreen()) beginFrame();
}

void GlBackend::beginFrame() {
  if (window_->offscreen()) return;
  const glm::ivec2 drawable = window_->drawableSize();
  if (drawable.x > 0 && drawable.y > 0) size_ = drawable;
}

unsigned GlBackend::textureName(const Texture* texture) {
  return cache_->texture(texture ? *texture : white_);
}

void GlBackend::applyBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque:
      gl.Disable(GL_BLEND);
      gl.DepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      gl.Enable(GL_BLEND);
      gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl.DepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      gl.Enable(GL_BLEND);
      gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      gl.DepthMask(GL_FALSE);
      break;
  }
}

void GlBackend::bindTarget(unsigned framebuffer, glm::ivec2 size) {
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.Viewport(0, 0, size.x, size.y);
}

// Writes to the window keep its alpha at 1 (its clears and the composite set it): what blended
// passes would leave there must not show through a composited window.
void GlBackend::keepAlpha(bool keep) {
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, keep ? GL_FALSE : GL_TRUE);
}

void GlBackend::submit(const RenderFrame& frame) {
  stats_ = {};
  window_->makeCurrent();
  // Until the game draws something (the launch scene may draw nothing), the splash stays.
  drewGame_ = drewGame_ || !frame.cameras.empty() || !frame.ui.empty();
  showingSplash_ = splash_ && !drewGame_;
  if (showingSplash_) return;
  const bool freshTimings = timer_.beginFrame();
  timer_.report(stats_);
  const bool windowed = !window_->offscreen();
  bool anyGlow = false;
  for (const CameraView& camera : frame.cameras) anyGlow = anyGlow || camera.glow.enabled;
  if (windowed && freshTimings) adaptScale(frame.frameBudgetMs, !anyGlow);
  const float scale = windowed ? scale_.scale() : 1.0f;
  stats_.renderScale = scale;
  sceneSize_ = glm::max(glm::ivec2(glm::round(glm::vec2(size_) * scale)), glm::ivec2(1));
  // With nothing to read the scene back, a window at full scale is drawn into directly: no
  // copy of the frame. A glow reads the scene, a smaller scale is scaled up, and an offscreen
  // frame is kept in the target for screenshots.
  direct_ = windowed && !anyGlow && sceneSize_ == size_;
  if (!direct_ && !scene_->ensure(sceneSize_.x, sceneSize_.y, true)) return;
  sceneFramebuffer_ = direct_ ? 0u : scene_->framebuffer();
  bindTarget(sceneFramebuffer_, sceneSize_);
  keepAlpha(false);
  gl.Disable(GL_SCISSOR_TEST);

  cameraOrder_.clear();
  for (uint32_t i = 0; i < frame.cameras.size(); ++i) cameraOrder_.push_back(i);
  // Ties keep the order cameras were added in; std::sort with the index as tie-break does
  // that without the scratch buffer std::stable_sort allocates on every call.
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [&](uint32_t a, uint32_t b) {
    const CameraView& ca = frame.cameras[a];
    const CameraView& cb = frame.cameras[b];
    if (ca.interfaceOrder != cb.interfaceOrder) return ca.interfaceOrder < cb.interfaceOrder;
    return ca.depth != cb.depth ? ca.depth < cb.depth : a < b;
  });
  if (cameraOrder_.empty() || frame.cameras[cameraOrder_.front()].clear != ClearMode::Colour) {
    const GlPassScope timed(timer_, RenderPass::Opaque);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  batcher_.prepare(frame);
  pendingGlow_.reset();
  // The world's cameras draw into the scene's target at its scale; the composite puts them on
  // the screen with their glow.
  std::size_t worldCameras = 0;
  while (worldCameras < cameraOrder_.size() &&
         frame.cameras[cameraOrder_[worldCameras]].interfaceOrder == CameraView::kUnderInterface) {
    ++worldCameras;
  }
  // What an opaque colour over the whole window hides is not drawn at all (the launch scene's
  // backdrop over the scenes that load beneath it).
  coverOrder_ = UiGeometry::windowCoverOrder(frame, glm::vec2(size_));
  const DrawTarget interfaceTarget{windowed ? 0u : scene_->framebuffer(), size_};
  if (coverOrder_) {
    // Nothing else sets the window's alpha this frame.
    bindTarget(interfaceTarget.framebuffer, interfaceTarget.size);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A plain colour over the whole window drawn before the rest of the interface (the dim
  // behind a menu) is mixed in by the composite, which passes over every pixel anyway, rather
  // than blended over the whole window once more. Not when a camera inside the interface
  // draws before it.
  tint_.reset();
  if (windowed && !direct_ && !coverOrder_) {
    const std::optional<uint32_t> tint = UiGeometry::firstWindowTint(frame, glm::vec2(size_));
    if (tint &&
        (worldCameras == cameraOrder_.size() ||
         frame.ui[*tint].sortingOrder < frame.cameras[cameraOrder_[worldCameras]].interfaceOrder)) {
      tint_ = WindowTint{*tint, frame.ui[*tint].colour};
    }
  }
  const DrawTarget sceneTarget{sceneFramebuffer_, sceneSize_};
  for (std::size_t i = 0; i < worldCameras && !coverOrder_; ++i) {
    drawCamera(frame, frame.cameras[cameraOrder_[i]], sceneTarget, i + 1 == worldCameras);
  }
  if (windowed && !direct_ && !coverOrder_) composite();

  // Then the interface at full size, in slices: each camera that draws inside the interface
  // comes after the canvases below its order.
  int uiDrawnBelow = CameraView::kUnderInterface;
  for (std::size_t i = worldCameras; i < cameraOrder_.size(); ++i) {
    const CameraView& camera = frame.cameras[cameraOrder_[i]];
    if (camera.interfaceOrder > uiDrawnBelow) {
      drawUi(frame, interfaceTarget, uiDrawnBelow, camera.interfaceOrder);
      uiDrawnBelow = camera.interfaceOrder;
    }
    if (!coverOrder_ || camera.interfaceOrder > *coverOrder_) {
      drawCamera(frame, camera, interfaceTarget, false);
    }
  }
  drawUi(frame, interfaceTarget, uiDrawnBelow, std::numeric_limits<int>::max());
  keepAlpha(false);
  cache_->endFrame();
  // Cheap on the drivers this runs on, and the only way a wrong GL call shows up at all.
  if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
    log::error("renderer: OpenGL error " + std::to_string(error) + " while drawing a frame");
  }
}

void GlBackend::adaptScale(float frameBudgetMs, bool directAtFullScale) {
  if (frameBudgetMs <= 0.0f) return;
  // Everything but the interface is drawn at the scene's scale; the composite that scales it
  // up is counted with it, so a scale whose upscale costs more than it saves is given up.
  float sceneMs = 0.0f;
  for (std::size_t p = 0; p < kRenderPassCount; ++p) {
    if (p != static_cast<std::size_t>(RenderPass::Interface)) sceneMs += stats_.gpuMs[p];
  }
  // The rest of the frame (the game, the interface, the swap) needs its share too.
  scale_.frameDrawn(sceneMs, 0.6f * frameBudgetMs, directAtFullScale);
}

void GlBackend::composite() {
  const GlPassScope timed(timer_, RenderPass::Composite);
  bindTarget(0, size_);
  keepAlpha(false);
  gl.Disable(GL_SCISSOR_TEST);
  const glm::vec4 tint = tint_ ? tint_->colour : glm::vec4(0.0f);
  if (pendingGlow_) {
    glow_->composite(*scene_, pendingGlow_->rect, pendingGlow_->intensity, tint);
  } else if (tint_) {
    glow_->composite(*scene_, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, tint);
  } else {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_->framebuffer());
    gl.BlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, size_.x, size_.y,
                       GL_COLOR_BUFFER_BIT, sceneSize_ == size_ ? GL_NEAREST : GL_LINEAR);
  }
  ++stats_.drawCalls;
}

void GlBackend::drawUi(const RenderFrame& frame, DrawTarget target, int fromOrder, int belowOrder) {
  if (coverOrder_) fromOrder = std::max(fromOrder, *coverOrder_);
  if (!ui_ || frame.ui.empty() || fromOrder >= belowOrder) return;
  dynamic_.clear();
  ui_->build(frame, stats_, dynamic_, fromOrder, belowOrder,
             tint_ ? std::optional<uint32_t>(tint_->item) : std::nullopt);
  if (dynamic_.empty()) return;
  const GlPassScope timed(timer_, RenderPass::Interface);
  bindTarget(target.framebuffer, target.size);
  keepAlpha(true);
  gl.Disable(GL_SCISSOR_TEST);
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(target.size.x), 0.0f,
                                      static_cast<float>(target.size.y), -1.0f, 1.0f);
  drawDynamic(dynamic_, pixels, false);
}

void GlBackend::drawCamera(const RenderFrame& frame, const CameraView& camera, DrawTarget target,
                           bool lastWorldCamera) {
  ++stats_.cameras;
  const glm::ivec4 vp = view::viewportPixels(camera, target.size.x, target.size.y);
  bindTarget(target.framebuffer, target.size);
  gl.Viewport(vp.x, vp.y, vp.z, vp.w);
  gl.Scissor(vp.x, vp.y, vp.z, vp.w);
  gl.Enable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_TRUE);
  // Clears belong to the first pass of the camera: nothing else touches every pixel.
  timer_.begin(RenderPass::Opaque);
  if (camera.clear == ClearMode::Colour) {
    const glm::vec4& c = camera.clearColour;
    gl.ClearColor(c.r, c.g, c.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == ClearMode::DepthOnly) {
    gl.Clear(GL_DEPTH_BUFFER_BIT);
  }
  keepAlpha(target.framebuffer == 0u);

  // The aspect is the window's, as visibility saw it, whatever the scene's scale rounds to.
  const float aspect = view::viewportAspect(camera, size_.x, size_.y);
  const glm::mat4 viewProjection = view::viewProjection(camera, aspect);
  batcher_.build(frame, camera, Frustum(viewProjection), stats_);

  const std::vector<glm::mat4>& matrices = batcher_.instanceMatrices();
  if (!matrices.empty()) {
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(glm::mat4)),
                  matrices.data(), GL_STREAM_DRAW);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    mesh_.program.use();
    GlProgram::set(mesh_.viewProjection, viewProjection);
    GlProgram::set(mesh_.texture, 0);
    GlProgram::set(mesh_.toLight, -glm::normalize(frame.light.direction));
    GlProgram::set(mesh_.lightColour, frame.light.colour);
    GlProgram::set(mesh_.ambient, frame.light.ambient);
    drawMeshBatches(batcher_.opaque());
  }
  timer_.end();
  if (!batcher_.alpha().empty()) {
    const GlPassScope timed(timer_, RenderPass::Alpha);
    drawMeshBatches(batcher_.alpha());
  }

  if (world_) {
    dynamic_.clear();
    world_->build(frame, camera, stats_, dynamic_);
    const GlPassScope timed(timer_, RenderPass::Particles);
    drawDynamic(dynamic_, viewProjection, true);
  }
  if (!batcher_.additive().empty()) {
    const GlPassScope timed(timer_, RenderPass::Additive);
    mesh_.program.use();
    gl.Enable(GL_DEPTH_TEST);
    drawMeshBatches(batcher_.additive());
  }

  // The glow reads what the camera drew from the scene's target; a camera drawing inside the
  // interface straight onto the window has nothing there to read, and goes without.
  if (camera.glow.enabled && target.framebuffer == scene_->framebuffer()) {
    const GlPassScope timed(timer_, RenderPass::Glow);
    stats_.drawCalls += static_cast<uint32_t>(glow_->extract(*scene_, vp, camera.glow));
    ++stats_.glowPasses;
    if (lastWorldCamera && !window_->offscreen()) {
      // The composite that puts the scene on the screen adds it.
      const glm::vec2 scene(sceneSize_);
      pendingGlow_ = PendingGlow{{vp.x / scene.x, vp.y / scene.y, vp.z / scene.x, vp.w / scene.y},
                                 camera.glow.intensity};
    } else {
      bindTarget(target.framebuffer, target.size);
      glow_->addTo(vp, camera.glow.intensity);
      ++stats_.drawCalls;
    }
  }
  gl.Disable(GL_SCISSOR_TEST);
}

void GlBackend::drawMeshBatches(const std::vector<MeshBatch>& batches) {
  if (batches.empty()) return;
  gl.CullFace(GL_BACK);
  gl.ActiveTexture(GL_TEXTURE0);
  const Material* current = nullptr;
  for (const MeshBatch& batch : batches) {
    const Material& material = *batch.material;
    if (&material != current) {
      current = &material;
      applyBlend(material.blend);
      if (material.cullBackFaces) {
        gl.Enable(GL_CULL_FACE);
      } else {
        gl.Disable(GL_CULL_FACE);
      }
      GlProgram::set(mesh_.colour, material.colour);
      GlProgram::set(mesh_.emission, glm::vec3(material.emission));
      GlProgram::set(mesh_.lit, material.lit ? 1.0f : 0.0f);
      GlProgram::set(mesh_.uvTransform, glm::vec4(material.textureOffset, material.textureScale));
      gl.BindTexture(GL_TEXTURE_2D, textureName(material.texture.get()));
    }
    // The view matrix mirrors z (the world is left-handed on screen), so faces that are
    // counter-clockwise seen from outside reach the screen clockwise, unless the model
    // mirrors them back.
    gl.FrontFace(batch.mirrored ? GL_CCW : GL_CW);
    const GlMesh& mesh = cache_->mesh(*batch.mesh);
    gl.BindVertexArray(mesh.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = size_t{batch.firstInstance} * sizeof(glm::mat4);
    for (unsigned column = 0; column < 4; ++column) {
      const unsigned attribute = kFirstInstanceAttribute + column;
      gl.EnableVertexAttribArray(attribute);
      gl.VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                             reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
      gl.VertexAttribDivisor(attribute, 1);
    }
    const Submesh& part = batch.mesh->submesh(batch.submesh);
    gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(size_t{part.firstIndex} * 4),
                             static_cast<GLsizei>(batch.instanceCount));
    ++stats_.drawCalls;
    ++stats_.meshBatches;
  }
  gl.BindVertexArray(0);
  gl.Disable(GL_CULL_FACE);
}

void GlBackend::drawDynamic(const DynamicGeometry& geometry, const glm::mat4& viewProjection,
                            bool depthTest) {
  if (geometry.empty()) return;
  // Both vertex arrays share the index buffer; each batch's indices count into its own kind.
  streamVertices(dynamicVertices_, geometry.vertices());
  streamVertices(glyphVertices_, geometry.glyphVertices());
  gl.BindVertexArray(dynamicArray_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(geometry.indices().size() * sizeof(uint32_t)),
                geometry.indices().data(), GL_STREAM_DRAW);
  if (depthTest) {
    gl.Enable(GL_DEPTH_TEST);
  } else {
    gl.Disable(GL_DEPTH_TEST);
  }
  gl.Disable(GL_CULL_FACE);
  gl.ActiveTexture(GL_TEXTURE0);
  // Only the programs drawn with are touched: the splash draws before the text program is
  // built.
  std::optional<bool> drawingGlyphs;
  for (const DynamicBatch& batch : geometry.batches()) {
    if (drawingGlyphs != batch.glyphs) {
      drawingGlyphs = batch.glyphs;
      const DynamicProgram& program = batch.glyphs ? glyphProgram_ : dynamicProgram_;
      program.program.use();
      GlProgram::set(program.viewProjection, viewProjection);
      GlProgram::set(program.texture, 0);
      gl.BindVertexArray(batch.glyphs ? glyphArray_ : dynamicArray_);
    }
    applyBlend(batch.blend);
    gl.BindTexture(GL_TEXTURE_2D, textureName(batch.texture));
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(size_t{batch.firstIndex} * 4));
    ++stats_.drawCalls;
  }
  gl.BindVertexArray(0);
  gl.DepthMask(GL_TRUE);
}

void GlBackend::present() {
  window_->makeCurrent();
  if (showingSplash_) {
    showSplash();
    return;
  }
  if (!window_->offscreen()) {
    window_->swap();
    return;
  }
  // Nothing paces an offscreen run (no display, no vsync): waiting here keeps frames from
  // queueing up inside the driver, so each frame's cost shows in that frame.
  gl.Finish();
}

bool GlBackend::capture(Image& out) {
  // An offscreen frame stays in the scene target; a window's is in its back buffer until the
  // next swap.
  const bool offscreen = window_->offscreen();
  if (offscreen && !scene_->framebuffer()) return false;
  window_->makeCurrent();
  out.width = size_.x;
  out.height = size_.y;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  gl.BindFramebuffer(GL_FRAMEBUFFER, offscreen ? scene_->framebuffer() : 0u);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  return true;
}

}  // namespace kv::render
