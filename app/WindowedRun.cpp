#include "app/WindowedRun.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "app/FrameStatistics.h"
#include "app/RunSummary.h"
#include "app/SectorJump.h"
#include "app/StartScene.h"
#include "app/StatsOverlay.h"
#include "app/autopilot/Autopilot.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Screen.h"

namespace kv::app {
namespace {

using Clock = std::chrono::steady_clock;

// Lets the display sleep or keeps it awake, as the game last asked.
class ScreenSleep {
 public:
  void apply() {
    const bool neverSleep = Screen::neverSleep();
    if (applied_ && neverSleep == neverSleep_) return;
    applied_ = true;
    neverSleep_ = neverSleep;
    if (neverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }

 private:
  bool applied_ = false;
  bool neverSleep_ = false;
};

// Window events the app handles itself; false once the player closed the window.
bool handleEvent(const SDL_Event& event, Engine& engine, render::GlBackend& window,
                 StatsOverlay& overlay) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        engine.world().dispatchApplicationFocus(true);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        engine.world().dispatchApplicationFocus(false);
      }
      // Resizes are picked up before each frame (see playUntilClosed).
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        window.setFullscreen(!window.fullscreen());
      }
      if (event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) overlay.toggle();
      break;
    default:
      break;
  }
  return true;
}

void playUntilClosed(Engine& engine, render::GlBackend& window, const WindowedRunOptions& options,
                     const BeforeFrame& beforeFrame, FrameStatistics& statistics,
                     StatsOverlay& overlay, ReplayRecorder* recorder) {
  Autopilot pilot(engine, options.autopilot);
  SectorJump jump(options.startSector);
  ScreenSleep sleep;
  const bool virtualClock = options.clock == ClockSource::Virtual || recorder;
  auto previous = Clock::now();
  bool running = true;
  while (running) {
    const auto frameStart = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      running = handleEvent(event, engine, window, overlay) && running;
      engine.input().handle(event);
    }
    // A new size counts for the whole frame, for the game and the cameras alike, as a headless
    // run's does.
    window.beginFrame();
    engine.input().setScreenSize(engine.render().screenSize());
    sleep.apply();
    const std::chrono::duration<double> elapsed = frameStart - previous;
    previous = frameStart;
    if (beforeFrame && !beforeFrame(engine, pilot, recorder)) break;
    if (recorder) recorder->beforeFrame();
    pilot.beforeFrame();
    // What a frame shows is the world as it starts: scene loads happen at its end.
    const bool interactive = pastLaunchScene(engine.world());
    engine.runFrame(virtualClock ? Engine::kVirtualFrameSeconds : elapsed.count());
    jump.afterFrame(engine.world());
    if (recorder) recorder->afterFrame();
    statistics.framePresented(Clock::now(), engine.render().stats(), interactive);
    if (options.seconds && Time::unscaledTime() >= *options.seconds) running = false;
    // Vsync paces the loop at the display's rate; a faster display waits for the game's, and
    // the virtual clock's frames come at their own pace.
    const int target = Time::targetFrameRate();
    const double pace = virtualClock ? Engine::kVirtualFrameSeconds
                        : target > 0 ? 1.0 / target
                                     : 0.0;
    if (pace > 0.0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(pace));
  }
}

int playInWindow(const WindowedRunOptions& options, const BeforeFrame& beforeFrame) {
  Engine engine(engineOptionsFor(options, options.clock, VideoOutput::Window));
  auto* window = dynamic_cast<render::GlBackend*>(&engine.render().backend());
  if (!window) {
    std::fprintf(stderr, "kavorel: no window could be opened (--headless runs without one)\n");
    return 1;
  }
  if (!loadStartScene(engine.world(), options.scene)) return 1;
  if (options.fullscreen) window->setFullscreen(true);
  // Gamepads plugged in now are announced as the first events; later ones as they come.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::error(std::string("input: gamepads are not available: ") + SDL_GetError());
  }
  // Until the player does something, prompts name the gestures of what a desktop player
  // holds: a mouse, unless the machine has a touch screen.
  engine.input().state().setLastInputKind(SDL_GetNumTouchDevices() > 0 ? InputKind::Touch
                                                                       : InputKind::Mouse);
  std::unique_ptr<ReplayRecorder> recorder;
  if (!options.record.empty()) {
    recorder = ReplayRecorder::start(options, engine);
    if (!recorder) return 1;
  }
  // The display's refresh would hold the virtual clock's frames back to its own rate.
  if (options.clock == ClockSource::Virtual || recorder) SDL_GL_SetSwapInterval(0);
  FrameStatistics statistics;
  if (const auto splash = window->splashShownMs()) statistics.splashPresented(*splash);
  StatsOverlay overlay(statistics);
  engine.render().addContributor(overlay);
  playUntilClosed(engine, *window, options, beforeFrame, statistics, overlay, recorder.get());
  engine.render().removeContributor(overlay);
  if (options.stats) {
    RunSummary summary;
    statistics.report(summary);
    std::printf("%s", summary.text().c_str());
  }
  return recorder && !recorder->finish() ? 1 : 0;
}

}  // namespace

int runWindowed(const WindowedRunOptions& options, const BeforeFrame& beforeFrame) {
  const int status = playInWindow(options, beforeFrame);
  // Video stays up once a renderer has started it; closing it gives the desktop back its
  // display mode and screen saver. SDL's offscreen driver (a "window" without a display, as in
  // CI) loses its EGL state when closed with the GL library loaded, so it is left to the exit.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "offscreen") SDL_Quit();
  return status;
}

}  // namespace kv::app
