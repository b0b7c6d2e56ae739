#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace kv::render {

// The first picture a window shows, while shaders compile and the game loads: a logo on the
// background colour. The logo is a generated star (the launch scene's splash logo) `logoSize`
// reference pixels across (the interface's 1280 x 720, fitted to the window), its centre
// `logoOffset` from the window's centre. No logo when logoSize is 0.
struct SplashScreen {
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 logoColour{1.0f};
  float logoSize = 0.0f;
  glm::vec2 logoOffset{0.0f};
};

struct WindowOptions {
  std::string title = "Kavorel";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  SplashScreen splash;
};

// An SDL window with an OpenGL 3.3 core context made current. Offscreen windows use SDL's
// offscreen video driver (an EGL context with no display) when the video subsystem is not
// already running with another driver.
class SdlGlWindow {
 public:
  // Null, with SDL's reason logged, when no window or context can be made.
  static std::unique_ptr<SdlGlWindow> create(const WindowOptions& options, bool offscreen);
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;
  ~SdlGlWindow();

  SDL_Window* window() const { return window_; }
  bool offscreen() const { return offscreen_; }
  glm::ivec2 drawableSize() const;
  // In screen coordinates, as setSize takes it.
  glm::ivec2 size() const;
  void setSize(int width, int height);
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  void swap();
  // Several backends may exist at once (a test's window next to an offscreen one); each makes
  // its own context current before drawing.
  void makeCurrent();

 private:
  SdlGlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace kv::render
