#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "game/GameState.h"
#include "game/store/GoodsInventory.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// The missions' whole flow on the real game, from tests/drive/mission-prize.txt: a player one
// tenth of a mile short of a mission flies a run with the autopilot, the end-of-run screen
// gives way to a treasure chest and its prize panel, and closing it brings the screen back
// with a new mission in the slot.
TEST(MissionFlowTest, AMetMissionPaysItsPrizeAndMakesWayForANewOne) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  DriveRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  run.probeUrl = closedPort.url();
  run.script =
      std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "tests" / "drive" / "mission-prize.txt";
  run.headless = true;
  std::ostringstream transcript;
  std::ostringstream errors;
  ASSERT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();

  // The balance holds the run's coins, every one of them counted into the lifetime's, and the
  // hundred of the prize, once.
  game::GameState::resetAll();
  PlayerData player(data.path());
  const std::int64_t balance =
      game::GoodsInventory::instance().BalanceOf("coin_currency").valueOr(-1);
  EXPECT_EQ(balance, SecureSettings::getInt("CoinsLifetime") + 100);
  EXPECT_FALSE(SecureSettings::hasKey("PendingPrize"));
  game::GameState::resetAll();
}

}  // namespace
}  // namespace kv::app
