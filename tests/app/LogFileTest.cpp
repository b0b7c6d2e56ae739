/*
 * Writes one debug and one error line through a log file and checks where each ends up: in the
 * file, on the terminal or both. The cases are a quiet session, a loud one after it in the same
 * folder, and a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LogFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

struct Logged {
  std::string file;
  std::string terminal;
};

// The inner block destroys the LogFile before the capture ends and the file is read, so whatever
// it writes on closing is included. When there is no file, `file` stays empty.
Logged logTwoLines(const std::filesystem::path& folder, bool debugToTerminal) {
  testing::internal::CaptureStderr();
  {
    const LogFile logFile(folder, debugToTerminal);
    log::debug("store: loaded 12 goods");
    log::error("audio: no audio system");
  }
  Logged logged;
  logged.terminal = testing::internal::GetCapturedStderr();
  std::error_code missing;
  if (std::filesystem::exists(folder / LogFile::kFileName, missing)) {
    logged.file = test::readFile(folder / LogFile::kFileName);
  }
  return logged;
}

TEST(LogFileTest, TheFileGetsEveryLineAndTheTerminalTheErrors) {
  test::ScratchDirectory folder;
  const Logged quiet = logTwoLines(folder.path(), false);
  EXPECT_EQ(quiet.file, "[debug] store: loaded 12 goods\n[error] audio: no audio system\n");
  EXPECT_EQ(quiet.terminal, "[error] audio: no audio system\n");

  // A second session in the same folder: the first one's file must have moved to kavorel.log.1
  // instead of being overwritten or appended to.
  const Logged loud = logTwoLines(folder.path(), true);
  EXPECT_EQ(loud.terminal, loud.file);
  EXPECT_EQ(test::readFile(folder / "kavorel.log.1"), quiet.file) << "the last session is kept";
}

TEST(LogFileTest, WithoutAWritableFolderEverythingGoesToTheTerminal) {
  test::ScratchDirectory folder;
  // This subfolder is never created. The debug line must reach the terminal even though
  // debugToTerminal is false, or it would be lost.
  const Logged logged = logTwoLines(folder / "missing", false);
  EXPECT_NE(logged.terminal.find("cannot be written"), std::string::npos) << logged.terminal;
  EXPECT_NE(logged.terminal.find("[debug] store: loaded 12 goods"), std::string::npos);
  EXPECT_NE(logged.terminal.find("[error] audio: no audio system"), std::string::npos);
}

}  // namespace
}  // namespace kv::app
