#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/services/InventoryBackend.h"
#include "engine/services/PendingScores.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/PlayerSchema.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a database file with a connection of its own, as another program would.
void runOn(const fs::path& file, const std::string& sql) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(result, SQLITE_OK) << (message ? message : "") << " in " << sql;
  sqlite3_free(message);
  sqlite3_close(handle);
}

std::int64_t userVersion(const fs::path& file) {
  sqlite3* handle = nullptr;
  sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &statement, nullptr);
  sqlite3_step(statement);
  const std::int64_t version = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return version;
}

int filesMovedAside(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  }
  return count;
}

class PlayerSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder); }

  test::ScratchDirectory scratch;
  fs::path folder = scratch / "kavorel";
  fs::path database = folder / "player.sqlite3";
};

// The tables exactly as the builds before the schema was versioned made them (user_version 0).
constexpr const char* kUnversionedTables =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
    "CREATE TABLE secure_settings (key TEXT PRIMARY KEY NOT NULL, key_id BLOB NOT NULL,"
    " sealed BLOB NOT NULL);"
    "CREATE TABLE secure_settings_set_aside (key TEXT NOT NULL, key_id BLOB NOT NULL,"
    " sealed BLOB NOT NULL, set_aside_at TEXT NOT NULL);"
    "CREATE TABLE inventory_balances (item_id TEXT PRIMARY KEY NOT NULL,"
    " balance INTEGER NOT NULL CHECK (balance >= 0));"
    "CREATE TABLE inventory_equipped (category TEXT PRIMARY KEY NOT NULL, item_id TEXT NOT NULL);"
    "CREATE TABLE inventory_meta (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";

InventoryCatalogue coinsAndShips() {
  InventoryCatalogue catalogue;
  catalogue.version = 28;
  catalogue.priceCurrency = "coin_currency";
  catalogue.items = {{"coin_currency", InventoryItemKind::Currency, 0, ""},
                     {"a_default_spaceship", InventoryItemKind::EquippableGood, 0, "Spaceships"}};
  return catalogue;
}

TEST_F(PlayerSchemaTest, AnUnversionedDatabaseOfEarlierBuildsMigratesKeepingEveryValue) {
  {
    // A sealed value needs the key file beside it: an earlier session made both.
    PlayerData earlier(folder);
    ASSERT_TRUE(earlier.secureSettings().setInt("HighScore", 37355));
  }
  // The file as an earlier build left it: its tables, its values, no version.
  std::string sealedHighScore;
  {
    Database written = Database::open(database);
    Statement query = written.prepare("SELECT hex(key_id), hex(sealed) FROM secure_settings");
    ASSERT_TRUE(query.step());
    sealedHighScore = "x'" + query.columnText(0) + "', x'" + query.columnText(1) + "'";
  }
  fs::remove(database);
  runOn(database, std::string(kUnversionedTables) +
                      "INSERT INTO settings VALUES ('MusicSetting', 1, 0);"
                      "INSERT INTO secure_settings VALUES ('HighScore', " +
                      sealedHighScore +
                      ");"
                      "INSERT INTO inventory_balances VALUES ('coin_currency', 1212);"
                      "INSERT INTO inventory_balances VALUES ('a_default_spaceship', 1);"
                      "INSERT INTO inventory_equipped VALUES ('Spaceships', 'a_default_spaceship');"
                      "INSERT INTO inventory_meta VALUES ('catalogue_version', 28);");
  ASSERT_EQ(userVersion(database), 0);

  test::LogCapture log;
  {
    PlayerData data(folder);
    EXPECT_EQ(data.settings().getInt("MusicSetting", 1), 0);
    EXPECT_EQ(data.secureSettings().getInt("HighScore"), 37355);
    InventoryBackend inventory(data.database(), coinsAndShips());
    EXPECT_EQ(inventory.balanceOf("coin_currency").value(), 1212);
    EXPECT_TRUE(inventory.isEquipped("a_default_spaceship").value());
    EXPECT_TRUE(data.settings().setInt("GraphicsSetting", 0));
  }
  EXPECT_GT(userVersion(database), 0);
  EXPECT_EQ(filesMovedAside(folder), 0);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Tables of the game's names laid out differently cannot be read or migrated: the file goes
// aside whole, with one message, and the game goes on with a fresh database.
TEST_F(PlayerSchemaTest, ADatabaseWithAnotherSchemaIsMovedAsideWithOneMessage) {
  runOn(database,
        "CREATE TABLE settings (name TEXT, value TEXT);"
        "INSERT INTO settings VALUES ('MusicSetting', 'off');");

  test::LogCapture log;
  {
    PlayerData data(folder);
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(data.settings().setInt("MusicSetting", i));
      EXPECT_EQ(data.settings().getInt("MusicSetting", -1), i);
    }
    EXPECT_TRUE(data.secureSettings().setInt("HighScore", 5));
  }
  ASSERT_EQ(log.errors().size(), 1u) << log.errors().back();
  EXPECT_NE(log.errors()[0].find(database.string()), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("schema"), std::string::npos) << log.errors()[0];
  EXPECT_EQ(filesMovedAside(folder), 1);
}

// A later build's database may hold what this build cannot keep whole: it is read, never
// written, and stays as it was for that build.
TEST_F(PlayerSchemaTest, ADatabaseOfANewerBuildIsReadButNotWritten) {
  {
    PlayerData earlier(folder);
    ASSERT_TRUE(earlier.secureSettings().setInt("HighScore", 900));
  }
  runOn(database, "PRAGMA user_version = 1000;");

  test::LogCapture log;
  {
    PlayerData data(folder);
    EXPECT_EQ(data.secureSettings().getInt("HighScore"), 900);
    EXPECT_FALSE(data.secureSettings().setInt("HighScore", 1));
  }
  ASSERT_FALSE(log.errors().empty());
  EXPECT_NE(log.errors()[0].find("newer"), std::string::npos) << log.errors()[0];
  EXPECT_EQ(userVersion(database), 1000);
  EXPECT_EQ(filesMovedAside(folder), 0);
  PlayerData later(folder);
  EXPECT_EQ(later.secureSettings().getInt("HighScore"), 900);
}

// Builds at version 1 made the queue of scores kept for later themselves: the reports they
// kept survive the migration that makes the table part of the schema.
TEST_F(PlayerSchemaTest, ScoresKeptForLaterByAnEarlierBuildSurviveTheMigration) {
  runOn(database, std::string(kUnversionedTables) +
                      "CREATE TABLE pending_scores (board TEXT PRIMARY KEY, value INTEGER NOT NULL,"
                      " seconds REAL NOT NULL);"
                      "INSERT INTO pending_scores VALUES ('kavorel.best_distance', 12, 95.5);"
                      "PRAGMA user_version = 1;");
  test::LogCapture log;
  {
    PlayerData data(folder);
    PendingScores pending(data.database());
    const std::vector<ScoreReport> kept = pending.all();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].leaderboardId, "kavorel.best_distance");
    EXPECT_EQ(kept[0].value, 12);
    EXPECT_DOUBLE_EQ(kept[0].seconds, 95.5);
  }
  EXPECT_EQ(userVersion(database), playerSchema::version());
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  // A database of a build that never kept one gets the table from its migration.
  fs::remove(database);
  runOn(database, std::string(kUnversionedTables) + "PRAGMA user_version = 1;");
  PlayerData data(folder);
  PendingScores pending(data.database());
  pending.keep({30, "kavorel.best_score", 40.0});
  EXPECT_EQ(pending.all().size(), 1u);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
}  // namespace kv
