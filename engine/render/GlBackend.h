#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DynamicGeometry.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/render/Texture.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/WorldGeometry.h"
#include "engine/render/gl/GlGlow.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlResourceCache.h"

namespace kv::render {

// The OpenGL 3.3 core renderer, in a window or on SDL's offscreen driver. Each frame is drawn
// into an internal target (cameras in depth order, then the interface) and copied to the
// window by present() (an offscreen present waits for the frame to finish); screenshots read
// that target.
class GlBackend final : public RenderBackend {
 public:
  // Null, with the reason logged, when no window, context or shaders can be made.
  static std::unique_ptr<GlBackend> createWindowed(const WindowOptions& options = {});
  static std::unique_ptr<GlBackend> createOffscreen(int width = 1280, int height = 720);
  ~GlBackend() override;

  void beginFrame() override;
  glm::ivec2 drawableSize() const override { return size_; }
  void resize(int width, int height) override;
  void submit(const RenderFrame& frame) override;
  void present() override;
  const RenderStats& stats() const override { return stats_; }
  bool capture(Image& out) override;
  const Font* font() const override { return font_.get(); }
  SDL_Window* window() const override { return window_->window(); }

  void setFullscreen(bool fullscreen) { window_->setFullscreen(fullscreen); }
  bool fullscreen() const { return window_->fullscreen(); }

 private:
  explicit GlBackend(std::unique_ptr<SdlGlWindow> window);
  static std::unique_ptr<GlBackend> start(std::unique_ptr<SdlGlWindow> window, int width,
                                          int height);
  bool init();
  void drawCamera(const RenderFrame& frame, const CameraView& camera);
  // The interface items of sorting order in [fromOrder, belowOrder).
  void drawUi(const RenderFrame& frame, int fromOrder, int belowOrder);
  void drawMeshBatches(const std::vector<MeshBatch>& batches);
  void drawDynamic(const DynamicGeometry& geometry, const glm::mat4& viewProjection,
                   bool depthTest);
  void applyBlend(BlendMode blend);
  unsigned textureName(const Texture* texture);

  std::unique_ptr<SdlGlWindow> window_;
  glm::ivec2 size_{1, 1};
  RenderStats stats_;
  std::unique_ptr<Font> font_;
  std::optional<WorldGeometry> world_;
  std::optional<UiGeometry> ui_;
  std::unique_ptr<GlResourceCache> cache_;
  std::unique_ptr<GlRenderTarget> scene_;
  std::unique_ptr<GlGlow> glow_;
  Texture white_{1, 1, "white"};
  MeshBatcher batcher_;
  DynamicGeometry dynamic_;
  std::vector<uint32_t> cameraOrder_;

  struct MeshProgram {
    GlProgram program;
    int viewProjection = -1, uvTransform = -1, texture = -1, colour = -1, emission = -1,
        toLight = -1, lightColour = -1, ambient = -1, lit = -1;
  } mesh_;
  struct DynamicProgram {
    GlProgram program;
    int viewProjection = -1, texture = -1;
  } dynamicProgram_;
  unsigned instanceBuffer_ = 0;
  unsigned dynamicArray_ = 0, dynamicVertices_ = 0, dynamicIndices_ = 0;
};

}  // namespace kv::render
