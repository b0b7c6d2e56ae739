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

// Plays a script of tests/drive/ on the real game, headless, over a fresh player's data.
class MissionFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("no_proxy", "127.0.0.1", 1);
    registerComponents();
  }
  void TearDown() override { game::GameState::resetAll(); }

  void drive(const char* script) {
    DriveRunOptions run;
    run.assetsRoot = KAVOREL_SOURCE_ASSETS;
    run.dataDir = data.path();
    run.probeUrl = closedPort.url();
    run.script = std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "tests" / "drive" / script;
    run.headless = true;
    std::ostringstream transcript;
    std::ostringstream errors;
    ASSERT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();
  }

  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
};

// The missions' whole flow, from tests/drive/mission-prize.txt: a player one tenth of a mile
// short of a mission flies a run with the autopilot, the end-of-run screen gives way to a
// treasure chest and its prize panel, and closing it brings the screen back with a new mission
// in the slot.
TEST_F(MissionFlowTest, AMetMissionPaysItsPrizeAndMakesWayForANewOne) {
  ASSERT_NO_FATAL_FAILURE(drive("mission-prize.txt"));

  // The balance holds the run's coins, every one of them counted into the lifetime's, and the
  // hundred of the prize, once.
  game::GameState::resetAll();
  PlayerData player(data.path());
  const std::int64_t balance =
      game::GoodsInventory::instance().BalanceOf("coin_currency").valueOr(-1);
  EXPECT_EQ(balance, SecureSettings::getInt("CoinsLifetime") + 100);
  EXPECT_FALSE(SecureSettings::hasKey("PendingPrize"));
}

// tests/drive/mission-ship-prize.txt: the chest brings a ship, which the player owns from the
// moment the panel shows it; the next session still has it, its flag and the new mission.
TEST_F(MissionFlowTest, AShipPrizeIsOwnedOnceItsPanelShowsAndStaysWon) {
  ASSERT_NO_FATAL_FAILURE(drive("mission-ship-prize.txt"));

  game::GameState::resetAll();
  PlayerData player(data.path());
  EXPECT_EQ(game::GoodsInventory::instance().BalanceOf("bb_chubby_rocket").valueOr(-1), 1);
  EXPECT_TRUE(SecureSettings::getBool("Has_PrizeShip1"));
  EXPECT_FALSE(SecureSettings::getString("Mission1").empty());
  EXPECT_NE(SecureSettings::getInt("Mission1Goal"), 50) << "the met mission made way";
}

}  // namespace
}  // namespace kv::app
