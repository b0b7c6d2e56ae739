// kavorel: the game's executable. Chooses how to run (window, headless, validation) from the
// command line and drives the main loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/LogFile.h"
#include "app/Registration.h"
#include "app/WindowedRun.h"
#include "app/drive/DriveRun.h"
#include "engine/Engine.h"
#include "engine/storage/DataDirectory.h"

namespace {

// The command line goes first, then the KAVOREL_ASSETS variable, then the path fixed when the
// program was built.
std::filesystem::path assetsRoot(const kv::app::CommandLine& line) {
  if (!line.assetsDir.empty()) return line.assetsDir;
  if (const char* fromEnvironment = std::getenv("KAVOREL_ASSETS")) return fromEnvironment;
  return KAVOREL_SOURCE_ASSETS;
}

// Makes an engine only to check its resources and runs no frame. The problems go to standard
// output, one a line, then their count; a single one is enough to make the exit status a failure.
int validateAssets(const kv::app::CommandLine& line) {
  kv::EngineOptions options;
  options.assetsRoot = assetsRoot(line);
  options.dataDir = line.dataDir;
  kv::Engine engine(options);
  const std::vector<std::string> problems = engine.resources().validateAll();
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
              options.assetsRoot.string().c_str());
  return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Copies the options that the three kinds of run share; main then adds those of the kind it chose.
// A new shared option has to be copied here as well, or the runs keep its default.
void fill(kv::app::RunOptions& run, const kv::app::CommandLine& line) {
  run.assetsRoot = assetsRoot(line);
  run.seed = line.seed;
  run.scene = line.scene;
  run.dataDir = line.dataDir;
  run.probeUrl = line.probeUrl;
  run.servicesUrl = line.servicesUrl;
  run.autopilot = line.autopilot;
  run.guide = line.guide;
  run.stats = line.stats;
  run.width = line.windowWidth;
  run.height = line.windowHeight;
  run.startSector = line.sector;
  run.record = line.record;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The program's own name in argv[0] is left out.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto line = kv::app::parseCommandLine(args, error);
  if (!line) {
    std::fprintf(stderr, "kavorel: %s\n\n%s", error.c_str(), kv::app::usage().c_str());
    // A wrong command line ends with 2 and prints the usage to standard error, while asking for
    // help prints it to standard output and succeeds.
    return 2;
  }
  if (line->help) {
    std::printf("%s", kv::app::usage().c_str());
    return EXIT_SUCCESS;
  }
  if (line->version) {
    std::printf("kavorel %s\n", KAVOREL_VERSION);
    return EXIT_SUCCESS;
  }
  // Lives until main returns, so it spans validation and each kind of run below. Help and version
  // are answered earlier and do not look for the data folder.
  const kv::app::LogFile logFile(kv::DataDirectory::locate(line->dataDir).path(), line->logDebug);
  kv::app::registerComponents();
  if (line->validateAssets) return validateAssets(*line);

  // A script takes precedence over the choice below: together with --headless it is still a driven
  // run, which is only told to go without a window.
  if (!line->drive.empty()) {
    kv::app::DriveRunOptions run;
    fill(run, *line);
    run.script = line->drive;
    run.headless = line->headless;
    return kv::app::runDriven(run, std::cout, std::cerr);
  }

  // A screenshot is taken offscreen on the virtual clock, so that it shows the same frame every
  // time.
  if (line->headless || !line->screenshot.empty()) {
    kv::app::HeadlessRunOptions run;
    fill(run, *line);
    run.seconds = line->seconds.value_or(kv::app::kDefaultHeadlessSeconds);
    run.screenshot = line->screenshot;
    run.screenshotAt = line->screenshotAt;
    run.audioCapture = line->audioCapture;
    return kv::app::runHeadless(run);
  }
  kv::app::WindowedRunOptions run;
  fill(run, *line);
  // An unset length is passed on as it is, whereas the headless run puts its default in place.
  run.seconds = line->seconds;
  run.fullscreen = line->fullscreen;
  return kv::app::runWindowed(run);
}
