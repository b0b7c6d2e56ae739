#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

DriveRunOptions realGame(const test::ScratchDirectory& data, const test::ClosedLocalPort& port,
                         const std::filesystem::path& script) {
  DriveRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  run.probeUrl = port.url();
  run.script = script;
  run.headless = true;
  return run;
}

// The store's whole flow on the real game, from the script kept with the game's scripts: the
// home screen's store button, coins given, a ship chosen by a swipe and bought, and the next run
// flying it.
TEST(StoreFlowTest, ABoughtShipIsTheOneTheNextRunFlies) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  const DriveRunOptions run = realGame(data, closedPort,
                                       std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." /
                                           "scripts" / "drive" / "store-purchase.txt");
  std::ostringstream transcript;
  std::ostringstream errors;
  EXPECT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();
  EXPECT_EQ(transcript.str().find("not ok"), std::string::npos) << transcript.str();
}

// A paused run leads to the store too, and the store runs at full speed.
TEST(StoreFlowTest, ThePauseScreenOpensTheStore) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ScratchDirectory scripts;
  test::ClosedLocalPort closedPort;
  const std::filesystem::path script = scripts / "pause.txt";
  test::writeFile(script,
                  "wait-until object \"HomeScreen\" timeout 20\n"
                  "tap \"PlayButton\"\n"
                  "wait-until no-object \"HomeScreen\"\n"
                  "wait 1\n"
                  "key Escape\n"
                  "wait-until object \"PauseScreen\"\n"
                  "expect time-scale 0\n"
                  "tap \"StoreButton\"\n"
                  "wait-until scene \"Equip\"\n"
                  "expect no-scene \"Pause\"\n"
                  "wait-until time-scale 1 timeout 1\n"
                  "wait-until text \"Title\" \"^Starfighter$\"\n");
  std::ostringstream transcript;
  std::ostringstream errors;
  EXPECT_EQ(runDriven(realGame(data, closedPort, script), transcript, errors), 0)
      << transcript.str() << errors.str();
}

}  // namespace
}  // namespace kv::app
