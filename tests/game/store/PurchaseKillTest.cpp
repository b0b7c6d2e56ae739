#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/Database.h"
#include "game/store/GoodsInventory.h"
#include "tests/support/ScratchDirectory.h"

namespace game {
namespace {

constexpr const char* kCoins = "coin_currency";
constexpr const char* kShip = "b_black_beauty_spaceship";

// Shared with the child through an anonymous shared mapping: how many SQLite steps the purchase
// took so far, and at which step the child kills itself (0: never).
struct KillPlan {
  std::int64_t steps = 0;
  std::int64_t killAt = 0;
  bool armed = false;
};
KillPlan* gPlan = nullptr;

int countStep(void*) {
  if (!gPlan->armed) return 0;
  if (++gPlan->steps == gPlan->killAt) ::raise(SIGKILL);
  return 0;
}

// Every connection the child opens reports each virtual machine step of SQLite.
int watchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_progress_handler(db, 1, &countStep, nullptr);
  return SQLITE_OK;
}

struct Outcome {
  bool killed = false;
  std::int64_t coins = -1;
  std::int64_t ship = -1;
  bool equipped = false;
};

// A purchase and kill: the store's confirmation as the player makes it, in a child process that
// kills itself at SQLite step `killAt` of the purchase (0: it runs to the end).
class PurchaseKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* shared = ::mmap(nullptr, sizeof(KillPlan), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    gPlan = new (shared) KillPlan();
  }
  void TearDown() override {
    ::munmap(gPlan, sizeof(KillPlan));
    gPlan = nullptr;
  }

  std::filesystem::path database() const { return folder.path() / "player.sqlite3"; }
  std::filesystem::path startingPoint() const { return folder.path() / "start.sqlite3"; }

  // The player before each purchase: 500 coins and the default goods, made once and copied.
  void freshPlayerWith500Coins() {
    if (!std::filesystem::exists(startingPoint())) {
      {
        kv::Database db = kv::Database::open(startingPoint());
        GoodsInventory inventory(db);
        ASSERT_TRUE(inventory.Give(kCoins, 500).ok());
        ASSERT_TRUE(inventory.GiveDefaultGoods().ok());
      }  // closing checkpoints the log into the file
      ASSERT_FALSE(std::filesystem::exists(startingPoint().string() + "-wal"));
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(database().string() + suffix);
    }
    std::filesystem::copy_file(startingPoint(), database());
  }

  Outcome purchase(std::int64_t killAt) {
    freshPlayerWith500Coins();
    *gPlan = KillPlan{0, killAt, false};
    const pid_t child = ::fork();
    if (child == 0) {
      sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchConnection));
      kv::Database db = kv::Database::open(database());
      GoodsInventory inventory(db);
      gPlan->armed = true;
      // What BuyItemHandler does on the confirmation.
      if (inventory.BuyWithCoins(kShip).ok()) (void)inventory.Equip(kShip);
      gPlan->armed = false;
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(outcome.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    kv::Database db = kv::Database::open(database());
    GoodsInventory inventory(db);
    outcome.coins = inventory.BalanceOf(kCoins).valueOr(-1);
    outcome.ship = inventory.BalanceOf(kShip).valueOr(-1);
    outcome.equipped = inventory.IsEquipped(kShip).valueOr(false);
    return outcome;
  }

  kv::test::ScratchDirectory folder;
};

TEST_F(PurchaseKillTest, AKillAnywhereLeavesTheCoinsAndTheShipTogether) {
  const Outcome whole = purchase(0);
  ASSERT_FALSE(whole.killed);
  ASSERT_EQ(whole.coins, 0);
  ASSERT_TRUE(whole.equipped);
  const std::int64_t steps = gPlan->steps;
  ASSERT_GT(steps, 10);

  // Kills spread over the whole purchase, and at each of its last steps (the equip's commit).
  int before = 0;
  int after = 0;
  int boughtNotEquipped = 0;
  const std::int64_t stride = std::max<std::int64_t>(steps / 24, 1);
  for (std::int64_t at = 1; at <= steps; at += (at + 8 > steps ? 1 : stride)) {
    const Outcome outcome = purchase(at);
    ASSERT_TRUE(outcome.killed) << "step " << at;
    SCOPED_TRACE("killed at step " + std::to_string(at) + " of " + std::to_string(steps));
    if (outcome.coins == 500) {
      EXPECT_EQ(outcome.ship, 0) << "no ship without paying";
      ++before;
    } else {
      EXPECT_EQ(outcome.coins, 0) << "paid once, or not at all";
      EXPECT_EQ(outcome.ship, 1) << "no coins gone without the ship";
      ++after;
      if (!outcome.equipped) ++boughtNotEquipped;
    }
  }
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
  std::printf(
      "[ figures  ] %lld steps, %d kills: %d before the purchase, %d after (%d of them "
      "bought but not yet equipped)\n",
      static_cast<long long>(steps), before + after, before, after, boughtNotEquipped);
}

}  // namespace
}  // namespace game
