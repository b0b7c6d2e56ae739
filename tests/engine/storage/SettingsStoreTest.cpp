/*
 * Checks the plain settings store on a real SQLite file: values outlive the connection that wrote
 * them, a key holds one type at a time, and a read that finds no fitting value gives the caller's
 * default. Each test opens a Database and then builds a SettingsStore on it, an order that also
 * destroys the store first.
 */
#include <gtest/gtest.h>

#include "engine/storage/Database.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::ScratchDirectory folder;
  std::filesystem::path path = folder / "player.sqlite3";
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningTheDatabase) {
  {
    Database database = Database::open(path);
    SettingsStore settings(database);
    EXPECT_TRUE(settings.setInt("MusicSetting", 0));
    EXPECT_TRUE(settings.setInt("HasSeenGuide", 1));
    EXPECT_TRUE(settings.setFloat("Volume", 0.35f));
    EXPECT_TRUE(settings.setString("Name", "Ada"));
    EXPECT_TRUE(settings.setInt("Removed", 7));
    EXPECT_TRUE(settings.deleteKey("Removed"));
  }
  // The block above has closed the first store and connection, so these values can come only from
  // the file.
  Database database = Database::open(path);
  SettingsStore settings(database);
  // The default differs from the stored 0, so a lost value would show.
  EXPECT_EQ(settings.getInt("MusicSetting", 1), 0);
  EXPECT_EQ(settings.getInt("HasSeenGuide"), 1);
  // Compared exactly: the float must come back without rounding from its trip through the
  // database.
  EXPECT_EQ(settings.getFloat("Volume"), 0.35f);
  EXPECT_EQ(settings.getString("Name"), "Ada");
  EXPECT_FALSE(settings.hasKey("Removed"));
  EXPECT_EQ(settings.getInt("Removed", -1), -1);
}

TEST_F(SettingsStoreTest, KeyHoldsOneTypeAndOtherTypesReadTheirDefault) {
  Database database = Database::open(path);
  SettingsStore settings(database);
  ASSERT_TRUE(settings.setInt("GraphicsSetting", 2));
  EXPECT_EQ(settings.getFloat("GraphicsSetting", 1.5f), 1.5f);
  EXPECT_EQ(settings.getString("GraphicsSetting", "low"), "low");

  // Writing another type replaces the value and its type.
  ASSERT_TRUE(settings.setString("GraphicsSetting", "high"));
  EXPECT_EQ(settings.getInt("GraphicsSetting", -1), -1);
  EXPECT_EQ(settings.getString("GraphicsSetting"), "high");
  EXPECT_TRUE(settings.hasKey("GraphicsSetting"));
}

TEST_F(SettingsStoreTest, MissingKeysReadTheirDefaults) {
  Database database = Database::open(path);
  SettingsStore settings(database);
  EXPECT_FALSE(settings.hasKey("HasSeenGuide"));
  EXPECT_EQ(settings.getInt("HasSeenGuide", 0), 0);
  EXPECT_EQ(settings.getFloat("Volume", 0.8f), 0.8f);
  EXPECT_EQ(settings.getString("Name", "pilot"), "pilot");
}

TEST_F(SettingsStoreTest, HandEditedValueOfTheWrongShapeReadsAsDefault) {
  Database database = Database::open(path);
  SettingsStore settings(database);
  ASSERT_TRUE(settings.setInt("MusicSetting", 1));
  // Changes the value alone and leaves the rest of the row as setInt wrote it, so the key still
  // passes for an int but holds text.
  database.execute("UPDATE settings SET value = 'loud' WHERE key = 'MusicSetting'");

  test::LogCapture log;
  EXPECT_EQ(settings.getInt("MusicSetting", 5), 5);
  // Guards the index on the next line and requires that one bad read logs exactly one error.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("MusicSetting"), std::string::npos);
}

}  // namespace
}  // namespace kv
