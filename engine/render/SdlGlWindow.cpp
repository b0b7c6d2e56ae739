#include "engine/render/SdlGlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessUsage.h"
#include "engine/render/Image.h"
#include "engine/render/Splash.h"
#include "engine/render/WindowPlacement.h"

namespace kv::render {

namespace {

// Video and the GL driver stay up once a renderer has started them: unloading Mesa's driver
// leaks its internal state (and trips the leak checker), and reloading it costs far more than
// making a new window. Each window holds one extra load of the GL library; the app's SDL_Quit
// at exit closes everything.
bool startVideo(bool offscreen) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // An offscreen renderer must never open a visible window, whatever the environment asks.
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("window: cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool loadGl() {
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    log::error(std::string("window: cannot load OpenGL: ") + SDL_GetError());
    return false;
  }
  return true;
}

// A plain window showing the splash through SDL's own framebuffer (shared memory with the
// display server), not through a renderer, which would load the GL driver itself. Null, with
// the reason at debug level, when the video driver cannot; the GL window's splash then comes
// alone, later.
SDL_Window* openEarlySplash(const WindowOptions& options, const ScreenArea& area, Uint32 flags) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), area.origin.x, area.origin.y,
                                        area.size.x, area.size.y, flags);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    log::debug(std::string("window: no early splash: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return nullptr;
  }
  const Image picture = paintSplash(options.splash, {surface->w, surface->h}, *makeSplashLogo());
  // The picture's rows go from the bottom up, a surface's from the top down.
  const auto rowBytes = static_cast<std::size_t>(picture.width) * 4;
  std::vector<uint8_t> topDown(picture.rgba.size());
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(
        picture.pixel(0, picture.height - 1 - y), rowBytes,
        topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)));
  }
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), picture.width, picture.height, 32,
                                         static_cast<int>(rowBytes), SDL_PIXELFORMAT_RGBA32);
  if (!source || SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) != 0 ||
      SDL_BlitSurface(source, nullptr, surface, nullptr) != 0 ||
      SDL_UpdateWindowSurface(window) != 0) {
    log::debug(std::string("window: no early splash: ") + SDL_GetError());
    SDL_FreeSurface(source);
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_FreeSurface(source);
  return window;
}

// Whether `event` was meant for the window with the id `window`.
bool addressedTo(const SDL_Event& event, Uint32 window) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID == window;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == window;
    case SDL_TEXTINPUT:
      return event.text.windowID == window;
    case SDL_MOUSEMOTION:
      return event.motion.windowID == window;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == window;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID == window;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SdlGlWindow> SdlGlWindow::create(const WindowOptions& options, bool offscreen) {
  if (!startVideo(offscreen)) return nullptr;
  std::unique_ptr<SdlGlWindow> self(new SdlGlWindow());
  self->offscreen_ = offscreen;

  Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window on a desktop opens centred and never larger than the display; an offscreen one is
  // exactly the size asked, as a screenshot must be.
  const glm::ivec2 requested{options.width, options.height};
  const ScreenArea area =
      offscreen ? ScreenArea{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, requested}
                : placeOnFirstDisplay(requested);
  if (!offscreen) {
    self->earlySplash_ = openEarlySplash(options, area, flags);
    if (self->earlySplash_) self->earlySplashShownMs_ = process::millisecondsSinceExec();
  }
  if (!loadGl()) return nullptr;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A window's scene may be drawn straight into it, depth test and all; an offscreen frame is
  // drawn into a target of the renderer's own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, offscreen ? 0 : 24);

  // In the early splash's place, over it: a GL window shows what lies beneath until it draws.
  self->window_ = SDL_CreateWindow(options.title.c_str(), area.origin.x, area.origin.y, area.size.x,
                                   area.size.y, flags | SDL_WINDOW_OPENGL);
  if (!self->window_) {
    log::error(std::string("window: cannot create it: ") + SDL_GetError());
    return nullptr;
  }
  self->context_ = SDL_GL_CreateContext(self->window_);
  if (!self->context_) {
    log::error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(self->window_, self->context_);
  if (SDL_GL_SetSwapInterval(options.vsync && !offscreen ? 1 : 0) != 0 && options.vsync) {
    log::debug(std::string("window: vsync unavailable: ") + SDL_GetError());
  }
  return self;
}

SdlGlWindow::~SdlGlWindow() {
  closeEarlySplash();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 SdlGlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlGlWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlGlWindow::setSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
}

void SdlGlWindow::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::error(std::string("window: cannot change fullscreen: ") + SDL_GetError());
  }
}

bool SdlGlWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlGlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

void SdlGlWindow::closeEarlySplash() {
  if (!earlySplash_) return;
  const Uint32 id = SDL_GetWindowID(earlySplash_);
  SDL_DestroyWindow(earlySplash_);
  earlySplash_ = nullptr;
  // What came for the first window (its focus, a click) came before the game could show
  // anything, and names a window that is gone: the game hears only of its own window. The
  // player closing the first one still asks the game to quit.
  SDL_PumpEvents();
  struct Dropped {
    Uint32 window;
    bool closed = false;
  } dropped{id};
  SDL_FilterEvents(
      [](void* data, SDL_Event* event) -> int {
        auto& d = *static_cast<Dropped*>(data);
        if (!addressedTo(*event, d.window)) return 1;
        d.closed = d.closed ||
                   (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE);
        return 0;
      },
      &dropped);
  if (dropped.closed) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

void SdlGlWindow::makeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace kv::render
