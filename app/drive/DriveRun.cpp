/*
 * Plays a driver script against the game, headless or in a window, and turns the result into an
 * exit status. The script is read and its mistakes reported before any engine starts; its settings
 * then override the command line's. Both ways of running ask the same Driver before every frame
 * and stop once it says the script is over.
 */
#include "app/drive/DriveRun.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "app/HeadlessSession.h"
#include "app/WindowedRun.h"
#include "app/drive/Driver.h"
#include "app/drive/Script.h"

namespace kv::app {
namespace {

// An empty file gives empty text, which differs from the empty optional of a file that cannot be
// opened.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What the script fixes replaces what the command line said.
RunOptions settledOptions(const DriveRunOptions& options, const drive::ScriptSettings& settings) {
  // Copies only the RunOptions part; the script path and the headless flag stay behind.
  RunOptions run = options;
  if (settings.seed) run.seed = *settings.seed;
  if (settings.screen) {
    run.width = settings.screen->x;
    run.height = settings.screen->y;
  }
  if (settings.startScene) run.scene = *settings.startScene;
  if (settings.startSector) run.startSector = *settings.startSector;
  return run;
}

int driveHeadless(const RunOptions& options, drive::Driver& driver, bool draws) {
  HeadlessRunOptions run;
  static_cast<RunOptions&>(run) = options;
  run.drawOffscreen = draws;
  HeadlessSession session(run);
  if (!session.loadStartScene()) return 1;
  drive::DriveContext context{session.engine(), session.pilot(), session.recorder()};
  while (driver.beforeFrame(context)) session.frame();
  // The recording is finished even when a step failed. If that goes wrong the status is 1,
  // although every step may have held.
  const bool recorded = session.finishRecording();
  return recorded ? driver.exitStatus() : 1;
}

int driveInWindow(const RunOptions& options, drive::Driver& driver, bool frameLocked) {
  WindowedRunOptions run;
  static_cast<RunOptions&>(run) = options;
  if (frameLocked) run.clock = ClockSource::Virtual;
  const int status =
      runWindowed(run, [&driver](Engine& engine, Autopilot& pilot, ReplayRecorder* recorder) {
        drive::DriveContext context{engine, pilot, recorder};
        return driver.beforeFrame(context);
      });
  // A failure of the window run itself goes before the script's result.
  if (status != 0) return status;
  // Has no effect when the script is over; otherwise the step on its turn fails, so closing the
  // window early never counts as success.
  driver.stopped("the window was closed");
  return driver.exitStatus();
}

}  // namespace

int runDriven(const DriveRunOptions& options, std::ostream& transcript, std::ostream& errors) {
  const std::string file = options.script.string();
  const std::optional<std::string> text = readFile(options.script);
  if (!text) {
    errors << "kavorel: the driver script " << file << " cannot be read\n";
    return 2;
  }
  drive::ScriptReading reading = drive::readScript(*text);
  for (const drive::ScriptError& error : reading.errors) {
    errors << file << ":" << error.line << ": " << error.message << "\n";
  }
  if (!reading.errors.empty()) return 2;

  const drive::Script& script = reading.script;
  // `script` refers into `reading`, so the options and both flags are copied out before the script
  // is moved into the driver.
  const RunOptions run = settledOptions(options, script.settings);
  const bool draws = script.draws;
  const bool frameLocked = script.frameLocked;
  drive::Driver driver(std::move(reading.script), transcript);
  return options.headless ? driveHeadless(run, driver, draws)
                          : driveInWindow(run, driver, frameLocked);
}

}  // namespace kv::app
