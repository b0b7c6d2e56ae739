#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Splash.h"

struct SDL_Window;

namespace kv::render {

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

  // A window on a display first opens without OpenGL and shows the splash painted on the CPU:
  // loading the GL driver is the slowest part of starting, and this window needs none of it.
  // The GL window then opens in its place, over it; once the GL window has put its own splash
  // on the screen, this closes the first one. Safe to call at any time, and more than once.
  void closeEarlySplash();
  // When the early splash reached the screen, in milliseconds since exec.
  std::optional<double> earlySplashShownMs() const { return earlySplashShownMs_; }

 private:
  SdlGlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_Window* earlySplash_ = nullptr;
  std::optional<double> earlySplashShownMs_;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace kv::render
