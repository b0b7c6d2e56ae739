#include "app/RunOptions.h"

#include "game/guide/GuideReplay.h"
#include "game/store/StoreInit.h"

namespace kv::app {

EngineOptions engineOptionsFor(const RunOptions& run, ClockSource clock, VideoOutput video) {
  EngineOptions options;
  options.assetsRoot = run.assetsRoot;
  options.clock = clock;
  options.seed = run.seed;
  options.video = video;
  // While the game starts the window shows what the launch scene's first frame will: its
  // background (#060814); the logo comes in later, by its own animation.
  options.splash.background = {6.0f / 255.0f, 8.0f / 255.0f, 20.0f / 255.0f, 1.0f};
  // Sound for a player at a window; headless runs mix into the null device on the game's clock.
  options.audio = video == VideoOutput::Window ? AudioOutput::Device : AudioOutput::Null;
  options.dataDir = run.dataDir;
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
