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

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int driveHeadless(const DriveRunOptions& options, drive::Driver& driver, bool draws) {
  HeadlessRunOptions run;
  static_cast<RunOptions&>(run) = options;
  run.drawOffscreen = draws;
  HeadlessSession session(run);
  if (!session.loadStartScene()) return 1;
  drive::DriveContext context{session.engine(), session.pilot()};
  while (driver.beforeFrame(context)) session.frame();
  return driver.exitStatus();
}

int driveInWindow(const DriveRunOptions& options, drive::Driver& driver) {
  WindowedRunOptions run;
  static_cast<RunOptions&>(run) = options;
  const int status = runWindowed(run, [&driver](Engine& engine, Autopilot& pilot) {
    drive::DriveContext context{engine, pilot};
    return driver.beforeFrame(context);
  });
  if (status != 0) return status;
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

  const bool draws = reading.script.draws;
  drive::Driver driver(std::move(reading.script), transcript);
  return options.headless ? driveHeadless(options, driver, draws) : driveInWindow(options, driver);
}

}  // namespace kv::app
