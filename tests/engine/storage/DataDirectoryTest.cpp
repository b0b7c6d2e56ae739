/*
 * Checks how DataDirectory chooses the player's folder and what it does when asked to create one.
 * The choice is tested as a plain function of two values, without touching the real environment;
 * creation is tested in scratch folders.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/DataDirectory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A null pointer stands for an unset variable, and an empty expected path means that no folder can
// be chosen.
struct Environment {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

TEST(DataDirectoryTest, DefaultFolderFollowsTheEnvironment) {
  const Environment cases[] = {
      {"/data/xdg", "/home/ada", "/data/xdg/kavorel"},
      {nullptr, "/home/ada", "/home/ada/.local/share/kavorel"},
      {"", "/home/ada", "/home/ada/.local/share/kavorel"},
      // Relative values are to be ignored, not resolved against wherever the game was started.
      {"relative/xdg", "/home/ada", "/home/ada/.local/share/kavorel"},
      {nullptr, "relative-home", ""},
      {nullptr, nullptr, ""},
  };
  // An absolute XDG value wins. If it is unset, empty or relative, the home folder is used, and
  // that has to be absolute too.
  for (const Environment& environment : cases) {
    EXPECT_EQ(DataDirectory::defaultFolder(environment.xdgDataHome, environment.home),
              fs::path(environment.expected))
        << (environment.xdgDataHome ? environment.xdgDataHome : "(unset)") << " / "
        << (environment.home ? environment.home : "(unset)");
  }
}

TEST(DataDirectoryTest, OverrideIsCreatedWithItsParents) {
  test::ScratchDirectory scratch;
  const fs::path wanted = scratch / "deep" / "er" / "kavorel";
  const DataDirectory folder = DataDirectory::locate(wanted);
  EXPECT_EQ(folder.path(), wanted);
  EXPECT_TRUE(folder.ready());
  EXPECT_EQ(folder.databasePath().parent_path(), wanted);
  EXPECT_EQ(folder.secureKeyPath().parent_path(), wanted);
}

TEST(DataDirectoryTest, FolderThatCannotBeCreatedIsReported) {
  test::ScratchDirectory scratch;
  const fs::path blocker = scratch / "a-file";
  // The temporary stream closes at the end of this statement, so the file exists before locate
  // runs. No folder can be made below a regular file, whatever the user's permissions.
  std::ofstream(blocker) << "in the way";
  test::LogCapture log;
  const DataDirectory folder = DataDirectory::locate(blocker / "kavorel");
  EXPECT_FALSE(folder.ready());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find((blocker / "kavorel").string()), std::string::npos);
}

}  // namespace
}  // namespace kv
