/*
 * Runs the sealed settings store against a real SQLite database and key file in a scratch folder,
 * covering round trips, what reaches the disk, and damaged, swapped or lost values and keys. The
 * fixture opens both in SetUp, and reopen() stands for a restart: a test changes the files or rows
 * underneath, then looks at what the next session reads. Trouble shows up as a default value plus
 * an error line, so a LogCapture usually starts just before the step under test to keep earlier
 * lines out.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Database.h"
#include "engine/storage/SecureSettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/Unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a regular file
// of mode 0600 compares equal to 0600u.
mode_t permissions(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

bool containsAny(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// SQL cannot bind a table name as a parameter, so it is pasted into the statement; pass fixed
// names. A count gives one row even for an empty table, so a single step is enough.
std::int64_t countRows(Database& database, const std::string& table) {
  Statement query = database.prepare("SELECT count(*) FROM " + table);
  query.step();
  return query.columnInt(0);
}

// The player's folder: a database and a key file, reopened as a new session would.
class SecureSettingsStoreTest : public ::testing::Test {
 protected:
  // The store is dropped first because it was built on the old Database. The assignment then opens
  // the new connection before it destroys the old one, so the two overlap for a moment.
  void reopen() {
    store.reset();
    database = std::make_unique<Database>(Database::open(folder / "player.sqlite3"));
    store = std::make_unique<SecureSettingsStore>(*database, keyFile);
  }

  void SetUp() override { reopen(); }

  // The order of these members matters: keyFile is built from folder, and destruction runs
  // backwards, so the store goes before its database and the folder goes last.
  test::ScratchDirectory folder;
  fs::path keyFile = folder / "player.key";
  std::unique_ptr<Database> database;
  std::unique_ptr<SecureSettingsStore> store;
};

TEST_F(SecureSettingsStoreTest, ValuesOfEveryTypeSurviveANewSession) {
  ASSERT_TRUE(store->setInt("HighScore", 123456));
  ASSERT_TRUE(store->setFloat("DistanceHighScore", 42.5f));
  ASSERT_TRUE(store->setString("Mission1", "Type3"));
  ASSERT_TRUE(store->setBool("Has_PrizeShip1", true));
  ASSERT_TRUE(store->setInt("Forgotten", 1));
  ASSERT_TRUE(store->deleteKey("Forgotten"));

  test::LogCapture log;
  reopen();
  EXPECT_EQ(store->getInt("HighScore"), 123456);
  EXPECT_EQ(store->getFloat("DistanceHighScore"), 42.5f);
  EXPECT_EQ(store->getString("Mission1"), "Type3");
  EXPECT_TRUE(store->getBool("Has_PrizeShip1"));
  EXPECT_FALSE(store->hasKey("Forgotten"));
  // This key was not written, so the caller's default comes back, and the log check below shows
  // that a missing key is no error.
  EXPECT_EQ(store->getInt("MissionType3Level", 1), 1);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(SecureSettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
  ASSERT_TRUE(store->setBool("Has_PrizeShip2", true));
  ASSERT_TRUE(store->setInt("Mission1Goal", 200));

  test::LogCapture log;
  // A stored true converted to a number would give 1, so 7 can only be the default.
  EXPECT_EQ(store->getInt("Has_PrizeShip2", 7), 7);
  // Converted, 200 would read as true; false shows that nothing was converted.
  EXPECT_FALSE(store->getBool("Mission1Goal", false));
  EXPECT_EQ(store->getString("Mission1Goal", "none"), "none");
  EXPECT_EQ(store->getFloat("Mission1Goal", 0.5f), 0.5f);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(SecureSettingsStoreTest, KeyFileIsCreatedForItsOwnerOnly) {
  ASSERT_TRUE(fs::exists(keyFile));
  EXPECT_EQ(permissions(keyFile), 0600u);
  EXPECT_EQ(fs::file_size(keyFile), SealingKey::kSize);
}

TEST_F(SecureSettingsStoreTest, LooseKeyFilePermissionsAreReportedAndTightened) {
  ASSERT_TRUE(store->setInt("HighScore", 10));
  // These flags add up to 0644, which lets the group and others read the key.
  fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
  test::LogCapture log;
  reopen();
  EXPECT_EQ(permissions(keyFile), 0600u);
  EXPECT_TRUE(containsAny(log.errors(), keyFile.string()));
  // The value still opens, so the key was kept and not replaced when its mode was tightened.
  EXPECT_EQ(store->getInt("HighScore"), 10);
}

TEST_F(SecureSettingsStoreTest, NothingIsStoredInTheClear) {
  const std::string secret = "pilot-callsign-7f3a";
  ASSERT_TRUE(store->setString("Mission1", secret));
  // The number is four bytes of 0x5A, the letter Z, so stored raw it would show up as "ZZZZ" in
  // either byte order.
  ASSERT_TRUE(store->setInt("HighScore", 0x5A5A5A5A));
  store.reset();
  database.reset();  // the last connection folds the log into the file
  const std::string bytes = readFile(folder / "player.sqlite3");
  EXPECT_EQ(bytes.find(secret), std::string::npos);
  EXPECT_EQ(bytes.find("ZZZZ"), std::string::npos);
}

TEST_F(SecureSettingsStoreTest, EveryWriteUsesAFreshNonce) {
  // Reads the sealed column directly, since the store would hand back the opened value. A failed
  // step is an EXPECT because ASSERT cannot be used in a function that returns a value.
  auto sealedHighScore = [&] {
    Statement query = database->prepare("SELECT sealed FROM secure_settings WHERE key = ?1");
    query.bindText(1, "HighScore");
    EXPECT_TRUE(query.step());
    return query.columnBlob(0);
  };
  ASSERT_TRUE(store->setInt("HighScore", 5));
  const std::vector<std::uint8_t> first = sealedHighScore();
  // Key name, value and sealing key are the same as before, so the blobs can differ only through
  // something new in each write.
  ASSERT_TRUE(store->setInt("HighScore", 5));
  EXPECT_NE(sealedHighScore(), first);
}

// Ways an outsider can change a sealed value in the database file.
struct Tampering {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Run as it stands; it must touch the Mission2 row alone, because the test expects HighScore to
  // stay readable.
  const char* sql;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
void PrintTo(const Tampering& tampering, std::ostream* out) {
  *out << tampering.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TamperedValueTest : public SecureSettingsStoreTest,
                          public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedValueTest, IsRefusedLoggedByKeyNameAndReadAsDefault) {
  ASSERT_TRUE(store->setString("Mission2", "Type5-secret-payload"));
  ASSERT_TRUE(store->setInt("HighScore", 900));
  // The store stays open while the row changes, so the test passes only if a read goes back to the
  // table.
  database->execute(GetParam().sql);

  test::LogCapture log;
  EXPECT_EQ(store->getString("Mission2", "fallback"), "fallback");
  // Stops the test here if the count is wrong, since the next lines index the first entry.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("\"Mission2\""), std::string::npos) << log.errors()[0];
  EXPECT_EQ(log.errors()[0].find("secret-payload"), std::string::npos);
  EXPECT_EQ(store->getInt("HighScore"), 900);  // the others are untouched
}

// FlippedByte replaces byte 41 (substr counts from 1) with 01 if it was 00 and with 00 otherwise,
// so it differs whatever it held and the length stays the same. ReplacedByNoise also keeps the
// length, and starts with 01, so neither can be caught by length alone.
INSTANTIATE_TEST_SUITE_P(
    Tamperings, TamperedValueTest,
    ::testing::Values(
        Tampering{"FlippedByte",
                  "UPDATE secure_settings SET sealed = substr(sealed, 1, 40) ||"
                  " (CASE WHEN substr(sealed, 41, 1) = x'00' THEN x'01' ELSE x'00' END) ||"
                  " substr(sealed, 42) WHERE key = 'Mission2'"},
        Tampering{"CutShort",
                  "UPDATE secure_settings SET sealed = substr(sealed, 1, length(sealed) - 1)"
                  " WHERE key = 'Mission2'"},
        Tampering{"Emptied", "UPDATE secure_settings SET sealed = x'' WHERE key = 'Mission2'"},
        Tampering{"ReplacedByNoise",
                  "UPDATE secure_settings SET sealed = x'01' || randomblob(length(sealed) - 1)"
                  " WHERE key = 'Mission2'"},
        Tampering{
            "PlainTextPlanted",
            "UPDATE secure_settings SET sealed = CAST('Type7' AS BLOB) WHERE key = 'Mission2'"}),
    [](const auto& param) { return std::string(param.param.name); });

// Works for both the live and the set-aside table, which share these column names. A missing row
// gives an empty vector, which cannot equal a non-empty blob.
std::vector<std::uint8_t> sealedValue(Database& database, const std::string& table,
                                      const std::string& key) {
  Statement query = database.prepare("SELECT sealed FROM " + table + " WHERE key = ?1");
  query.bindText(1, key);
  if (!query.step()) return {};
  return query.columnBlob(0);
}

// A record that no longer opens reads as its default, so the next save would bury it for good.
TEST_F(SecureSettingsStoreTest, AValueThatDoesNotOpenIsSetAsideBeforeItIsOverwritten) {
  ASSERT_TRUE(store->setInt("HighScore", 37355));
  database->execute(
      "UPDATE secure_settings SET sealed = substr(sealed, 1, 40) ||"
      " (CASE WHEN substr(sealed, 41, 1) = x'00' THEN x'01' ELSE x'00' END) ||"
      " substr(sealed, 42) WHERE key = 'HighScore'");
  // Copied before the overwrite, because the set-aside row must match these damaged bytes exactly.
  const std::vector<std::uint8_t> damaged = sealedValue(*database, "secure_settings", "HighScore");

  test::LogCapture log;
  EXPECT_EQ(store->getInt("HighScore"), 0);
  ASSERT_TRUE(store->setInt("HighScore", 23890));
  EXPECT_EQ(store->getInt("HighScore"), 23890);
  EXPECT_EQ(sealedValue(*database, "secure_settings_set_aside", "HighScore"), damaged);
  EXPECT_TRUE(containsAny(log.errors(), "secure_settings_set_aside"));
}

TEST_F(SecureSettingsStoreTest, PuttingTheOriginalKeyFileBackBringsItsValuesBack) {
  ASSERT_TRUE(store->setInt("HighScore", 37355));
  ASSERT_TRUE(store->setBool("Has_PrizeShip3", true));
  const std::string originalKey = readFile(keyFile);
  fs::remove(keyFile);
  {
    // Losing the key logs errors that are expected here; this capture ends with the block, so the
    // later one sees only the restoring session.
    test::LogCapture log;
    reopen();
  }
  ASSERT_EQ(store->getInt("HighScore"), 0);
  ASSERT_TRUE(store->setInt("HighScore", 12));
  ASSERT_TRUE(store->setInt("CoinsLifetime", 5));

  writeFile(keyFile, originalKey);
  fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
  test::LogCapture log;
  reopen();
  EXPECT_EQ(store->getInt("HighScore"), 37355);
  EXPECT_TRUE(store->getBool("Has_PrizeShip3"));
  // What the stand-in key sealed meanwhile is set aside in turn, not lost.
  EXPECT_EQ(store->getInt("CoinsLifetime"), 0);
  EXPECT_EQ(countRows(*database, "secure_settings_set_aside"), 2);
  EXPECT_TRUE(containsAny(log.errors(), "restored 2 values"));
}

TEST_F(SecureSettingsStoreTest, AFifoInPlaceOfTheKeyFileIsRefusedAtOnce) {
  store.reset();
  database.reset();
  fs::remove(keyFile);
  // mkfifo fails on an existing path, so the key file has to be removed first.
  ASSERT_EQ(::mkfifo(keyFile.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears. The session runs in a child
  // so that such a hang would not stop the whole test program.
  test::Observations seen = test::observeInChild(
      [&](test::Observations& out) {
        test::LogCapture log;
        Database opened = Database::open(folder / "player.sqlite3");
        SecureSettingsStore keyed(opened, keyFile);
        out["errors"] = log.errors().empty() ? "" : log.errors().front();
      },
      test::ChildUser::Same, 10);
  EXPECT_EQ(seen["died"], "");
  EXPECT_NE(seen["errors"].find(keyFile.string()), std::string::npos) << seen["errors"];
  EXPECT_NE(seen["errors"].find("FIFO"), std::string::npos) << seen["errors"];
}

TEST_F(SecureSettingsStoreTest, ValueCopiedToAnotherKeyIsRefused) {
  ASSERT_TRUE(store->setInt("HighScore", 99999));
  ASSERT_TRUE(store->setInt("CoinsLifetime", 3));
  database->execute(
      "UPDATE secure_settings SET sealed = (SELECT sealed FROM secure_settings"
      " WHERE key = 'HighScore') WHERE key = 'CoinsLifetime'");

  test::LogCapture log;
  // The copied blob is intact and opens under its own name, so the refusal shows that a sealed
  // value is tied to its key name. The default -1 differs from both 3 and 99999.
  EXPECT_EQ(store->getInt("CoinsLifetime", -1), -1);
  EXPECT_EQ(store->getInt("HighScore"), 99999);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("\"CoinsLifetime\""), std::string::npos);
}

// However the key is lost, the values sealed under it stay in the database, a new key takes
// over, and the log says what happened.
struct KeyLoss {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*apply)(const fs::path& keyFile);
};

void PrintTo(const KeyLoss& loss, std::ostream* out) {
  *out << loss.name;
}

class LostKeyTest : public SecureSettingsStoreTest,
                    public ::testing::WithParamInterface<KeyLoss> {};

TEST_P(LostKeyTest, SetsOldValuesAsideLoudlyAndCarriesOn) {
  ASSERT_TRUE(store->setInt("HighScore", 4242));
  ASSERT_TRUE(store->setBool("Has_PrizeShip3", true));
  const std::string oldKey = readFile(keyFile);
  // The store from SetUp is still open here; the loss is noticed when reopen() loads the key file
  // again.
  GetParam().apply(keyFile);

  test::LogCapture log;
  reopen();
  EXPECT_TRUE(containsAny(log.errors(), keyFile.string()));
  EXPECT_TRUE(containsAny(log.errors(), "2 values were sealed under another key"));
  EXPECT_EQ(store->getInt("HighScore"), 0);
  EXPECT_FALSE(store->getBool("Has_PrizeShip3"));
  EXPECT_EQ(countRows(*database, "secure_settings_set_aside"), 2);

  ASSERT_TRUE(store->setInt("HighScore", 7));
  EXPECT_EQ(store->getInt("HighScore"), 7);
  EXPECT_EQ(permissions(keyFile), 0600u);
  EXPECT_NE(readFile(keyFile), oldKey);
}

// The first two leave no usable key, while the third leaves one of the right length that did not
// seal the stored values. All must end the same way.
INSTANTIATE_TEST_SUITE_P(
    Losses, LostKeyTest,
    ::testing::Values(KeyLoss{"Deleted", [](const fs::path& file) { fs::remove(file); }},
                      KeyLoss{"CutShort", [](const fs::path& file) { fs::resize_file(file, 10); }},
                      KeyLoss{"ReplacedByAnotherKey",
                              [](const fs::path& file) {
                                writeFile(file, std::string(SealingKey::kSize, '\x42'));
                              }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SecureSettingsStoreTest, UnusableKeyFileIsMovedAsideNotDeleted) {
  writeFile(keyFile, "too short");
  test::LogCapture log;
  reopen();

  std::vector<fs::path> aside;
  // The test knows only the start of the new name, so it searches the folder for it.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.path().filename().string().starts_with("player.key.unusable-")) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), "too short");
  EXPECT_TRUE(containsAny(log.errors(), aside[0].string()));
  EXPECT_TRUE(store->available());
}

TEST_F(SecureSettingsStoreTest, WithoutAnyKeyReadsDefaultsAndRefusesWrites) {
  // The parent folder does not exist, so a key can be neither read nor created there.
  const fs::path unreachable = folder / "missing-folder" / "player.key";
  test::LogCapture log;
  // Shares the fixture's database, so the refusals below come from the lacking key and not from
  // the database.
  SecureSettingsStore keyless(*database, unreachable);

  EXPECT_FALSE(keyless.available());
  EXPECT_TRUE(containsAny(log.errors(), unreachable.string()));
  EXPECT_FALSE(keyless.setInt("HighScore", 1));
  EXPECT_EQ(keyless.getInt("HighScore", 3), 3);
}

}  // namespace
}  // namespace kv
