#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// The store's whole flow on the real game, from the script kept with the game's scripts: the
// home screen's store button, coins given, a ship chosen by a swipe and bought, and the next run
// flying it.
TEST(StoreFlowTest, ABoughtShipIsTheOneTheNextRunFlies) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  DriveRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  run.probeUrl = closedPort.url();
  run.script = std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "scripts" / "drive" /
               "store-purchase.txt";
  run.headless = true;
  std::ostringstream transcript;
  std::ostringstream errors;
  EXPECT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();
  EXPECT_EQ(transcript.str().find("not ok"), std::string::npos) << transcript.str();
}

}  // namespace
}  // namespace kv::app
