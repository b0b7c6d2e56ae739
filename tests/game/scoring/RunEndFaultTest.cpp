// The end of a run stopped dead at each of its syncs in turn, as a player's game may be (a kill,
// a crash, a flat battery): every time, the database must be sound, no record may have gone
// backwards, and the run must be there whole or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/storage/PlayerData.h"
#include "game/GameState.h"
#include "game/common/StoredKeys.h"
#include "game/scoring/ScoreRewards.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"
#include "tests/support/KillAtSync.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/Unprivileged.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// What the end of a run may change, gathered for comparison as one value. Equality on the
// distances is exact, which works here because 10.0, 12.5 and their sum 22.5 have exact binary
// forms.
struct Records {
  int highScore = 0;
  float bestDistance = 0.0f;
  float lifetimeDistance = 0.0f;
  int lifetimeKills = 0;
  int lifetimeCoins = 0;
  std::int64_t coins = 0;
  std::int64_t killsCurrency = 0;
  bool operator==(const Records&) const = default;
};

// Lets a failed expectation print the records in readable form.
std::ostream& operator<<(std::ostream& out, const Records& r) {
  return out << "{best " << r.highScore << ", " << r.bestDistance << " mi; lifetime "
             << r.lifetimeDistance << " mi, " << r.lifetimeKills << " kills, " << r.lifetimeCoins
             << " coins; balances " << r.coins << " coins, " << r.killsCurrency << " kills}";
}

// Compares field by field, so it is not an ordering: of two records, each may have a field that is
// less than the other's.
bool noLessThan(const Records& a, const Records& b) {
  return a.highScore >= b.highScore && a.bestDistance >= b.bestDistance &&
         a.lifetimeDistance >= b.lifetimeDistance && a.lifetimeKills >= b.lifetimeKills &&
         a.lifetimeCoins >= b.lifetimeCoins && a.coins >= b.coins &&
         a.killsCurrency >= b.killsCurrency;
}

// Asks SQLite directly, without PlayerData. The file is opened without the create flag, so a
// missing database is reported instead of being replaced by an empty one that would pass. Write
// access lets SQLite recover from a journal that the killed process left.
std::string integrity(const fs::path& file) {
  sqlite3* handle = nullptr;
  std::string verdict = "cannot be opened";
  if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &statement, nullptr);
    // If preparing failed, the statement is null, the step returns an error and the verdict
    // becomes SQLite's message. The text is copied into the string before finalizing frees it.
    verdict = sqlite3_step(statement) == SQLITE_ROW
                  ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                  : sqlite3_errmsg(handle);
    sqlite3_finalize(statement);
  }
  // Called after a failed open too, since SQLite usually hands out a handle even then; closing
  // null does nothing.
  sqlite3_close(handle);
  return verdict;
}

// Opens the folder's data for the length of the call and reads both settings and balances. A
// balance that cannot be read becomes -1, which noLessThan reports as a loss against an earlier
// real balance.
Records readRecords(const fs::path& folder) {
  kv::PlayerData data(folder);
  kv::SecureSettingsStore& secure = data.secureSettings();
  Records records;
  records.highScore = secure.getInt(keys::HighScore);
  records.bestDistance = secure.getFloat(keys::DistanceHighScore);
  records.lifetimeDistance = secure.getFloat(keys::DistanceLifetime);
  records.lifetimeKills = secure.getInt(keys::EnemyKillsLifetime);
  records.lifetimeCoins = secure.getInt(keys::CoinsLifetime);
  GoodsInventory& inventory = GoodsInventory::instance();
  records.coins = inventory.BalanceOf(KavorelStoreAssets::COIN_CURRENCY.itemId).valueOr(-1);
  records.killsCurrency =
      inventory.BalanceOf(KavorelStoreAssets::ENEMY_LIFETIME.itemId).valueOr(-1);
  return records;
}

// The player so far: bests and lifetimes of earlier runs, and coins in the bank.
void playEarlierRuns(const fs::path& folder) {
  // Not used by name, but it has to stay open while the run is reported, so that the records land
  // in this folder.
  kv::PlayerData data(folder);
  // The score is above the later run's 23890 and the distance below its 12.5 miles, so that run
  // must leave one best alone and replace the other.
  ScoreRewards::ReportRun({37355, 10.0f, 40, 1211});
}

// What the final hit and the end-of-run screen record for a run of 23890 points, 12.5 miles,
// 7 kills and 9 coins.
void recordTheRun() {
  ScoreRewards::ReportRun({23890, 12.5f, 7, 9});
}

// The target is emptied first, so that files left by the last killed child do not mix with the
// fresh copy.
void copyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

TEST(RunEndFaultTest, AKillAtAnySyncLeavesTheRunWholeOrAbsent) {
  kv::test::ScratchDirectory scratch;
  const fs::path earlier = scratch / "earlier";
  const fs::path folder = scratch / "kavorel";
  {
    kv::test::LogCapture quiet;
    playEarlierRuns(earlier);
  }
  const Records before = readRecords(earlier);
  // The high score stays as it was. The rest becomes 22.5 lifetime miles, 47 kills and 1220 coins,
  // with a best distance of 12.5.
  Records whole = before;
  whole.bestDistance = 12.5f;
  whole.lifetimeDistance += 12.5f;
  whole.lifetimeKills += 7;
  whole.killsCurrency += 7;
  whole.lifetimeCoins += 9;
  whole.coins += 9;

  int kills = 0;
  for (int nth = 1;; ++nth) {
    copyFolder(earlier, folder);
    kv::test::Observations seen = kv::test::observeInChild(
        [&](kv::test::Observations& out) {
          // Installed before the database is opened but armed only once the data and the inventory
          // are up, so that `nth` counts the syncs of the run's end alone. All this happens in a
          // child process, so the kill spares the test itself.
          kv::test::KillAtSync::install();
          kv::PlayerData data(folder);
          GoodsInventory::instance();
          kv::test::KillAtSync::arm(nth);
          recordTheRun();
          out["syncs"] = std::to_string(kv::test::KillAtSync::syncsSinceArmed());
        },
        kv::test::ChildUser::Same);
    // Signal 9 is the planned kill and an empty entry a normal end. Another cause of death is a
    // real crash and stops the test.
    const bool killed = seen["died"] == "signal 9";
    ASSERT_TRUE(killed || seen["died"].empty()) << seen["died"];

    ASSERT_EQ(integrity(folder / "player.sqlite3"), "ok") << "killed at sync " << nth;
    const Records after = readRecords(folder);
    EXPECT_TRUE(noLessThan(after, before)) << "killed at sync " << nth << ": " << after;
    // Stricter than the check above, which would accept a run stored in part, such as new kills
    // without the new coins.
    EXPECT_TRUE(after == before || after == whole)
        << "killed at sync " << nth << ": " << after << "\nneither " << before << "\nnor " << whole;
    // The first child to survive had fewer than `nth` syncs to make, so every earlier one has been
    // tried. With three syncs, the first three children die and the fourth finishes.
    if (!killed) {
      EXPECT_EQ(after, whole);
      break;
    }
    ++kills;
    ASSERT_LT(nth, 100) << "the run's end never finished";
  }
  // Without a single kill, the loop would have shown nothing about interrupted runs.
  EXPECT_GT(kills, 0);
  // readRecords used the shared inventory in this process, so the game's state is reset for the
  // tests that follow.
  GameState::resetAll();
}

}  // namespace
}  // namespace game::test
