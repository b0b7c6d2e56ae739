/*
 * Checks that openWebPage hands an address to the xdg-open found on PATH, and that it returns
 * false and logs an error when it cannot. The fixture can narrow PATH to a scratch folder and puts
 * the old value back when the test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/services/WebPageOpener.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

// The opener is looked up on PATH: the tests put a stand-in there that writes down its
// arguments, or nothing at all.
class WebPageOpenerTest : public ::testing::Test {
 protected:
  // getenv returns null for an unset variable, from which a std::string must not be built, so that
  // case is saved as empty text.
  WebPageOpenerTest() : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {}
  ~WebPageOpenerTest() override { ::setenv("PATH", savedPath_.c_str(), 1); }

  void useOnlyScratchPath() { ::setenv("PATH", bin_.path().c_str(), 1); }

  test::ScratchDirectory bin_;
  test::ScratchDirectory out_;

 private:
  std::string savedPath_;
};

TEST_F(WebPageOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouchedByAShell) {
  const std::filesystem::path record = out_.path() / "opened.txt";
  const std::filesystem::path opener = bin_.path() / "xdg-open";
  // Records the argument count and the first argument, so an address that was split or expanded on
  // its way would not match "1|" plus the original text.
  test::writeFile(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  useOnlyScratchPath();
  const std::filesystem::path planted = out_.path() / "planted";
  const std::string address = "https://example.org/art?a=1&b=$(touch " + planted.string() + ")";
  ASSERT_TRUE(openWebPage(address));
  // The opener runs as a process of its own, so the test polls for its file for up to 200 * 10 ms
  // = 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The redirection creates the file before printf fills it, so existence alone does not mean the
  // text is there.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(test::readFile(record), "1|" + address);
  EXPECT_FALSE(std::filesystem::exists(planted));
}

TEST_F(WebPageOpenerTest, WithoutAnOpenerOrAnAddressNothingOpensAndTheLogSaysWhy) {
  useOnlyScratchPath();
  test::LogCapture log;
  EXPECT_FALSE(openWebPage("https://example.org/art"));
  EXPECT_FALSE(openWebPage(""));
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find("https://example.org/art"), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("xdg-open"), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[1].find("empty"), std::string::npos) << log.errors()[1];
}

}  // namespace
}  // namespace kv
