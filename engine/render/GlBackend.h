#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DynamicGeometry.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/render/Texture.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/WorldGeometry.h"
#include "engine/render/gl/GlGlow.h"
#include "engine/render/gl/GlPassTimer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlResourceCache.h"

namespace kv::render {

// The OpenGL 3.3 core renderer, in a window or on SDL's offscreen driver. Cameras draw in
// depth order, then the interface at the window's full size. In a window the 3D scene is drawn
// straight into the window when nothing needs to read it back; with a glow, or at a render
// scale below 1 (lowered while the scene's drawing runs over budget), it is drawn into a scene
// target that one composite pass puts on the screen, glow added. Offscreen, the whole frame
// stays in the scene target at full scale, where screenshots read it, and present() waits for
// it to finish.
class GlBackend final : public RenderBackend {
 public:
  // Null, with the reason logged, when no window, context or shaders can be made.
  // A window shows its splash before the GL driver loads (painted on the CPU, see
  // SdlGlWindow), then draws it again as soon as it can draw at all, before the rest of the
  // renderer (the scene's shaders, the font) is made. Linked shaders are kept in `programCache` (a
  // folder; empty: none) for the next start, where the driver offers program binaries.
  static std::unique_ptr<GlBackend> createWindowed(const WindowOptions& options = {},
                                                   const std::filesystem::path& programCache = {});
  static std::unique_ptr<GlBackend> createOffscreen(int width = 1280, int height = 720,
                                                    const std::filesystem::path& programCache = {});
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
  std::optional<double> splashShownMs() const override { return splashShownMs_; }

  void setFullscreen(bool fullscreen) { window_->setFullscreen(fullscreen); }
  bool fullscreen() const { return window_->fullscreen(); }

 private:
  explicit GlBackend(std::unique_ptr<SdlGlWindow> window);
  static std::unique_ptr<GlBackend> start(std::unique_ptr<SdlGlWindow> window, int width,
                                          int height, const SplashScreen* splash,
                                          const std::filesystem::path& programCache);
  bool init(const SplashScreen* splash, const std::filesystem::path& programCache);
  // Draws the splash with the interface's program alone and puts it on the screen.
  void showSplash();
  // A framebuffer to draw into and its size in pixels.
  struct DrawTarget {
    unsigned framebuffer;
    glm::ivec2 size;
  };
  void drawCamera(const RenderFrame& frame, const CameraView& camera, DrawTarget target,
                  bool lastWorldCamera);
  // The interface items of sorting order in [fromOrder, belowOrder).
  void drawUi(const RenderFrame& frame, DrawTarget target, int fromOrder, int belowOrder);
  void composite();
  void adaptScale(float frameBudgetMs, bool directAtFullScale);
  static void bindTarget(unsigned framebuffer, glm::ivec2 size);
  static void keepAlpha(bool keep);
  void drawMeshBatches(const std::vector<MeshBatch>& batches);
  void drawDynamic(const DynamicGeometry& geometry, const glm::mat4& viewProjection,
                   bool depthTest);
  void applyBlend(BlendMode blend);
  unsigned textureName(const Texture* texture);

  std::unique_ptr<SdlGlWindow> window_;
  // Shown until the game draws something of its own.
  std::optional<SplashScreen> splash_;
  std::shared_ptr<Texture> splashLogo_;
  bool drewGame_ = false;
  bool showingSplash_ = false;
  std::optional<double> splashShownMs_;
  glm::ivec2 size_{1, 1};
  RenderStats stats_;
  std::unique_ptr<Font> font_;
  std::optional<WorldGeometry> world_;
  std::optional<UiGeometry> ui_;
  std::unique_ptr<GlResourceCache> cache_;
  std::unique_ptr<GlRenderTarget> scene_;
  std::unique_ptr<GlGlow> glow_;
  GlPassTimer timer_;
  RenderScale scale_;
  // This frame: the scene's size (the window's times the scale), the framebuffer it is drawn
  // into (0: the window itself), and the glow the composite is to add.
  glm::ivec2 sceneSize_{1, 1};
  unsigned sceneFramebuffer_ = 0;
  bool direct_ = false;
  struct PendingGlow {
    glm::vec4 rect;  // the glowing camera's viewport, fractions of the scene
    float intensity;
  };
  std::optional<PendingGlow> pendingGlow_;
  // The interface's first item, a plain colour over the whole window, when the composite
  // mixes it in (frame.ui's index and its colour).
  struct WindowTint {
    uint32_t item;
    glm::vec4 colour;
  };
  std::optional<WindowTint> tint_;
  // The sorting order of an opaque colour over the whole window: nothing under it is drawn.
  std::optional<int> coverOrder_;
  Texture white_{1, 1, "white"};
  MeshBatcher batcher_;
  DynamicGeometry dynamic_;
  std::vector<uint32_t> cameraOrder_;

  struct MeshProgram {
    GlProgram program;
    int viewProjection = -1, uvTransform = -1, texture = -1, colour = -1, emission = -1,
        toLight = -1, lightColour = -1, ambient = -1, lit = -1;
  } mesh_;
  // The unlit program for plain shapes and the text program for glyphs: the same inputs.
  struct DynamicProgram {
    GlProgram program;
    int viewProjection = -1, texture = -1;
  };
  DynamicProgram dynamicProgram_;
  DynamicProgram glyphProgram_;
  unsigned instanceBuffer_ = 0;
  unsigned dynamicArray_ = 0, dynamicVertices_ = 0, dynamicIndices_ = 0;
  unsigned glyphArray_ = 0, glyphVertices_ = 0;
};

}  // namespace kv::render
