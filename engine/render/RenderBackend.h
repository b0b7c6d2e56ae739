#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"

struct SDL_Window;

namespace kv::render {

// What the app's loop drives each frame:
//   backend.beginFrame();            // picks up window resizes
//   frame.clear(); ...fill...        // sizes from drawableSize()
//   backend.submit(frame);
//   backend.present();
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual void beginFrame() {}
  // Pixels that camera viewports and interface coordinates refer to.
  virtual glm::ivec2 drawableSize() const = 0;
  // A window's size follows the window by itself; an offscreen or null backend takes its image
  // size from here.
  virtual void resize(int width, int height) = 0;
  virtual void submit(const RenderFrame& frame) = 0;
  virtual void present() = 0;
  virtual const RenderStats& stats() const = 0;

  // Pixels of the last submitted frame; false when the backend draws nothing.
  virtual bool capture(Image& out) = 0;
  bool screenshot(const std::string& pngPath);

  // The font 3D and interface texts are drawn with, for measuring texts; null if it could not
  // be loaded (texts are then skipped).
  virtual const Font* font() const = 0;
  // Milliseconds from exec to the first picture on the screen, when that was a splash shown
  // while the backend started (before the game's first frame).
  virtual std::optional<double> splashShownMs() const { return std::nullopt; }
  // The window whose events the app polls; null when there is none.
  virtual SDL_Window* window() const { return nullptr; }
};

}  // namespace kv::render
