// A database that is sound but cannot be used as usual right now (a full disk, a file the player
// may not write or read, something that is not a file at all) must stay where it is, untouched,
// with its records shown where they can be read, and the player told that nothing is saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/storage/PlayerData.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::Observations;

constexpr int kRecord = 37355;

void saveProgress(const fs::path& folder) {
  PlayerData data(folder);
  ASSERT_TRUE(data.secureSettings().setInt("HighScore", kRecord));
  ASSERT_TRUE(data.settings().setInt("MusicSetting", 0));
}

int filesMovedAside(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  }
  return count;
}

// Opens the player data in `folder` as a new session would and notes what it shows and whether
// it saves.
void observeSession(const fs::path& folder, Observations& seen) {
  test::LogCapture log;
  PlayerData data(folder);
  seen["high_score"] = std::to_string(data.secureSettings().getInt("HighScore"));
  seen["music"] = std::to_string(data.settings().getInt("MusicSetting", 1));
  // A write may land in memory; what counts is that nothing claims to keep it.
  data.secureSettings().setInt("HighScore", 1);
  seen["saves"] = data.savesProgress() ? "yes" : "no";
  seen["moved_aside"] = std::to_string(filesMovedAside(folder));
  std::string errors;
  for (const std::string& line : log.errors()) errors += line + "\n";
  seen["errors"] = errors;
  seen["first_error"] = log.errors().empty() ? "" : log.errors().front();
}

Observations afterRecovery(const fs::path& folder) {
  Observations seen;
  observeSession(folder, seen);
  return seen;
}

TEST(UnusableDatabaseTest, FullDiskKeepsTheDatabaseAndShowsItsRecords) {
  test::SmallDisk disk(512);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why();
  const fs::path folder = disk.path() / "kavorel";
  saveProgress(folder);
  const std::string bytes = test::readFile(folder / "player.sqlite3");
  disk.fill();

  Observations full;
  observeSession(folder, full);
  EXPECT_EQ(full["moved_aside"], "0");
  EXPECT_EQ(full["high_score"], std::to_string(kRecord));
  EXPECT_EQ(full["music"], "0");
  EXPECT_EQ(full["saves"], "no");
  EXPECT_NE(full["first_error"].find((folder / "player.sqlite3").string()), std::string::npos)
      << full["errors"];
  EXPECT_NE(full["first_error"].find("not be saved"), std::string::npos) << full["errors"];
  EXPECT_TRUE(test::readFile(folder / "player.sqlite3") == bytes) << "the database changed";

  disk.makeRoom();
  Observations roomy = afterRecovery(folder);
  EXPECT_EQ(roomy["high_score"], std::to_string(kRecord));
  EXPECT_EQ(roomy["saves"], "yes");
  EXPECT_EQ(roomy["errors"], "");
}

// The file's mode as the player's account sees it. As root the session runs in a child that
// has given up root's rights, since root reads and writes files whatever their mode.
struct Permission {
  const char* name;
  fs::perms mode;
  bool readable;
};

void PrintTo(const Permission& permission, std::ostream* out) {
  *out << permission.name;
}

class ForbiddenFileTest : public ::testing::TestWithParam<Permission> {};

TEST_P(ForbiddenFileTest, IsLeftInPlaceUntouched) {
  test::ScratchDirectory scratch;
  const fs::path folder = scratch / "kavorel";
  saveProgress(folder);
  const fs::path database = folder / "player.sqlite3";
  for (const fs::path& file : {scratch.path(), folder, database, folder / "player.key"}) {
    test::handToUnprivilegedUser(file);
  }
  const std::string bytes = test::readFile(database);
  fs::permissions(database, GetParam().mode);

  Observations seen = test::observeInChild([&](Observations& out) { observeSession(folder, out); });
  EXPECT_EQ(seen["died"], "");
  EXPECT_EQ(seen["moved_aside"], "0");
  EXPECT_EQ(seen["high_score"], GetParam().readable ? std::to_string(kRecord) : "0");
  EXPECT_EQ(seen["saves"], "no");
  EXPECT_NE(seen["first_error"].find(database.string()), std::string::npos) << seen["errors"];
  EXPECT_NE(seen["first_error"].find("not be saved"), std::string::npos) << seen["errors"];
  EXPECT_NE(seen["first_error"].find(GetParam().readable ? "read-only" : "ermission denied"),
            std::string::npos)
      << seen["errors"];

  fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(test::readFile(database) == bytes) << "the database changed";
  EXPECT_EQ(afterRecovery(folder)["high_score"], std::to_string(kRecord));
}

INSTANTIATE_TEST_SUITE_P(Modes, ForbiddenFileTest,
                         ::testing::Values(Permission{"ReadOnly0444",
                                                      fs::perms::owner_read |
                                                          fs::perms::group_read |
                                                          fs::perms::others_read,
                                                      true},
                                           Permission{"Unreadable0000", fs::perms::none, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UnusableDatabaseTest, AFileInAFolderThePlayerCannotEnterIsNotCalledUncreatable) {
  test::ScratchDirectory scratch;
  const fs::path folder = scratch / "kavorel";
  saveProgress(folder);
  test::handToUnprivilegedUser(scratch.path());
  fs::permissions(folder, fs::perms::owner_all);  // the owner's (root's, as the tests run) alone

  Observations seen = test::observeInChild([&](Observations& out) {
    test::LogCapture log;
    PlayerData data(folder);
    out["errors"] = log.errors().empty() ? "" : log.errors().front();
  });
  if (!test::runningAsRoot()) GTEST_SKIP() << "the folder is the test user's own";
  EXPECT_EQ(seen["died"], "");
  EXPECT_EQ(seen["errors"].find("cannot be created"), std::string::npos) << seen["errors"];
  EXPECT_NE(seen["errors"].find("ermission denied"), std::string::npos) << seen["errors"];
}

TEST(UnusableDatabaseTest, SomethingOtherThanAFileIsRefusedAtOnce) {
  test::ScratchDirectory scratch;
  const fs::path folder = scratch / "kavorel";
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo((folder / "player.sqlite3").c_str(), 0600), 0);

  Observations seen = test::observeInChild(
      [&](Observations& out) {
        test::LogCapture log;
        PlayerData data(folder);
        out["saves"] = data.settings().setInt("MusicSetting", 0) ? "yes" : "no";
        out["errors"] = log.errors().empty() ? "" : log.errors().front();
      },
      test::ChildUser::Same, 10);
  EXPECT_EQ(seen["died"], "");
  EXPECT_NE(seen["errors"].find("FIFO"), std::string::npos) << seen["errors"];
  EXPECT_TRUE(fs::is_fifo(folder / "player.sqlite3"));
}

}  // namespace
}  // namespace kv
