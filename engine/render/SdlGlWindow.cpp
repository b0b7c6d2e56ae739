#include "engine/render/SdlGlWindow.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/WindowPlacement.h"

namespace kv::render {

namespace {

// Video and the GL driver stay up once a renderer has started them: unloading Mesa's driver
// leaks its internal state (and trips the leak checker), and reloading it costs far more than
// making a new window. Each window holds one extra load of the GL library; the app's SDL_Quit
// at exit closes everything.
bool startVideo(bool offscreen) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // An offscreen renderer must never open a visible window, whatever the environment asks.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::error(std::string("window: cannot start SDL video: ") + SDL_GetError());
      return false;
    }
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    log::error(std::string("window: cannot load OpenGL: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlGlWindow> SdlGlWindow::create(const WindowOptions& options, bool offscreen) {
  if (!startVideo(offscreen)) return nullptr;
  std::unique_ptr<SdlGlWindow> self(new SdlGlWindow());
  self->offscreen_ = offscreen;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A window's scene may be drawn straight into it, depth test and all; an offscreen frame is
  // drawn into a target of the renderer's own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, offscreen ? 0 : 24);

  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window on a desktop opens centred and never larger than the display; an offscreen one is
  // exactly the size asked, as a screenshot must be.
  const glm::ivec2 requested{options.width, options.height};
  const ScreenArea area =
      offscreen ? ScreenArea{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, requested}
                : placeOnFirstDisplay(requested);
  self->window_ = SDL_CreateWindow(options.title.c_str(), area.origin.x, area.origin.y, area.size.x,
                                   area.size.y, flags);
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

void SdlGlWindow::makeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace kv::render
