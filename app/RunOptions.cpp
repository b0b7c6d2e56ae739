#include "app/RunOptions.h"

#include <cstdlib>

#include "engine/render/gl/ProgramBinaryCache.h"
#include "game/guide/GuideReplay.h"
#include "game/store/StoreInit.h"

namespace kv::app {

EngineOptions engineOptionsFor(const RunOptions& run, ClockSource clock, VideoOutput video) {
  EngineOptions options;
  options.assetsRoot = run.assetsRoot;
  options.clock = clock;
  options.seed = run.seed;
  options.video = video;
  // The launch scene's splash: its logo on its background, shown while the game starts.
  options.splash.background = {6.0f / 255.0f, 8.0f / 255.0f, 20.0f / 255.0f, 1.0f};
  options.splash.logoSize = 120.0f;
  options.splash.logoOffset = {0.0f, 40.0f};
  // Sound for a player at a window; headless runs mix into the null device on the game's clock.
  options.audio = video == VideoOutput::Window ? AudioOutput::Device : AudioOutput::Null;
  options.dataDir = run.dataDir;
  options.programCache =
      render::ProgramBinaryCache::defaultFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  if (run.width > 0 && run.height > 0) {
    options.videoWidth = run.width;
    options.videoHeight = run.height;
  }
  if (!run.probeUrl.empty()) {
    options.configOverrides[game::StoreInit::kProbeUrlConfigKey] = run.probeUrl;
  }
  if (!run.servicesUrl.empty()) {
    options.configOverrides[ServiceClients::kServicesUrlConfigKey] = run.servicesUrl;
  }
  if (run.guide) options.configOverrides[game::GuideReplay::kConfigKey] = true;
  return options;
}

}  // namespace kv::app
