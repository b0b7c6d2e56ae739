#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ViewMath.h"
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlShaderSources.h"

namespace kv::render {
namespace {

// Instance matrices feed vertex attributes 3-6, one column each.
constexpr unsigned kFirstInstanceAttribute = 3;

}  // namespace

std::unique_ptr<GlBackend> GlBackend::createWindowed(const WindowOptions& options) {
  return start(SdlGlWindow::create(options, false), options.width, options.height);
}

std::unique_ptr<GlBackend> GlBackend::createOffscreen(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  return start(SdlGlWindow::create(options, true), width, height);
}

std::unique_ptr<GlBackend> GlBackend::start(std::unique_ptr<SdlGlWindow> window, int width,
                                            int height) {
  if (!window) return nullptr;
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(window)));
  if (!backend->init()) return nullptr;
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
  }
}

bool GlBackend::init() {
  if (!gl.load()) return false;
  log::debug(std::string("renderer: OpenGL ") +
             reinterpret_cast<const char*>(gl.GetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
  cache_ = std::make_unique<GlResourceCache>();
  scene_ = std::make_unique<GlRenderTarget>();
  glow_ = std::make_unique<GlGlow>();
  if (!mesh_.program.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) ||
      !dynamicProgram_.program.build("unlit", shaders::kDynamicVertex, shaders::kDynamicFragment) ||
      !glow_->init()) {
    return false;
  }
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
  gl.BindVertexArray(0);

  font_ = Font::load();
  if (font_) {
    world_.emplace(*font_);
    ui_.emplace(*font_);
  }
  return true;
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

void GlBackend::submit(const RenderFrame& frame) {
  stats_ = {};
  window_->makeCurrent();
  if (!scene_->ensure(size_.x, size_.y, true)) return;
  scene_->bind();
  gl.Disable(GL_SCISSOR_TEST);
  if (frame.cameras.empty()) {
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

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
  batcher_.prepare(frame);
  // The world's cameras, then the interface in slices: each camera that draws inside the
  // interface comes after the canvases below its order.
  int uiDrawnBelow = CameraView::kUnderInterface;
  for (uint32_t index : cameraOrder_) {
    const CameraView& camera = frame.cameras[index];
    if (camera.interfaceOrder > uiDrawnBelow) {
      drawUi(frame, uiDrawnBelow, camera.interfaceOrder);
      uiDrawnBelow = camera.interfaceOrder;
    }
    drawCamera(frame, camera);
  }
  drawUi(frame, uiDrawnBelow, std::numeric_limits<int>::max());
  cache_->endFrame();
  // Cheap on the drivers this runs on, and the only way a wrong GL call shows up at all.
  if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
    log::error("renderer: OpenGL error " + std::to_string(error) + " while drawing a frame");
  }
}

void GlBackend::drawUi(const RenderFrame& frame, int fromOrder, int belowOrder) {
  if (!ui_ || frame.ui.empty()) return;
  scene_->bind();
  gl.Disable(GL_SCISSOR_TEST);
  dynamic_.clear();
  ui_->build(frame, stats_, dynamic_, fromOrder, belowOrder);
  if (dynamic_.empty()) return;
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(size_.x), 0.0f, static_cast<float>(size_.y), -1.0f, 1.0f);
  drawDynamic(dynamic_, pixels, false);
}

void GlBackend::drawCamera(const RenderFrame& frame, const CameraView& camera) {
  ++stats_.cameras;
  const glm::ivec4 vp = view::viewportPixels(camera, size_.x, size_.y);
  scene_->bind();
  gl.Viewport(vp.x, vp.y, vp.z, vp.w);
  gl.Scissor(vp.x, vp.y, vp.z, vp.w);
  gl.Enable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_TRUE);
  if (camera.clear == ClearMode::Colour) {
    const glm::vec4& c = camera.clearColour;
    gl.ClearColor(c.r, c.g, c.b, c.a);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == ClearMode::DepthOnly) {
    gl.Clear(GL_DEPTH_BUFFER_BIT);
  }

  const float aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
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
    drawMeshBatches(batcher_.alpha());
  }

  if (world_) {
    dynamic_.clear();
    world_->build(frame, camera, stats_, dynamic_);
    drawDynamic(dynamic_, viewProjection, true);
  }
  if (!batcher_.additive().empty()) {
    mesh_.program.use();
    gl.Enable(GL_DEPTH_TEST);
    drawMeshBatches(batcher_.additive());
  }

  if (camera.glow.enabled) {
    stats_.drawCalls += static_cast<uint32_t>(glow_->apply(*scene_, vp, camera.glow));
    ++stats_.glowPasses;
  }
  gl.Disable(GL_SCISSOR_TEST);
}

void GlBackend::drawMeshBatches(const std::vector<MeshBatch>& batches) {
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
  gl.BindVertexArray(dynamicArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, dynamicVertices_);
  gl.BufferData(GL_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(geometry.vertices().size() * sizeof(DynamicVertex)),
                geometry.vertices().data(), GL_STREAM_DRAW);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(geometry.indices().size() * sizeof(uint32_t)),
                geometry.indices().data(), GL_STREAM_DRAW);
  if (depthTest) {
    gl.Enable(GL_DEPTH_TEST);
  } else {
    gl.Disable(GL_DEPTH_TEST);
  }
  gl.Disable(GL_CULL_FACE);
  dynamicProgram_.program.use();
  GlProgram::set(dynamicProgram_.viewProjection, viewProjection);
  GlProgram::set(dynamicProgram_.texture, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  for (const DynamicBatch& batch : geometry.batches()) {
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
  if (!window_->offscreen() && scene_->framebuffer()) {
    const glm::ivec2 drawable = window_->drawableSize();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_->framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, scene_->width(), scene_->height(), 0, 0, drawable.x, drawable.y,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, scene_->framebuffer());
    window_->swap();
    return;
  }
  // Nothing paces an offscreen run (no display, no vsync): waiting here keeps frames from
  // queueing up inside the driver, so each frame's cost shows in that frame.
  gl.Finish();
}

bool GlBackend::capture(Image& out) {
  if (!scene_->framebuffer()) return false;
  window_->makeCurrent();
  out.width = scene_->width();
  out.height = scene_->height();
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  gl.BindFramebuffer(GL_FRAMEBUFFER, scene_->framebuffer());
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  return true;
}

}  // namespace kv::render
