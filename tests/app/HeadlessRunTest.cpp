#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/HeadlessRun.h"
#include "app/Registration.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// A screenshot that does not reach its file is a failure, named with the path and the reason.
TEST(HeadlessRunTest, AScreenshotThatCannotBeWrittenFails) {
  registerComponents();
  test::TempAssetFolder folder;
  folder.write("config.json", R"({"buildScenes": ["Empty"]})");
  folder.write("scenes/Empty.json", R"({"objects": []})");
  HeadlessRunOptions options;
  options.assetsRoot = folder.root();
  options.dataDir = folder.root() / "data";
  options.scene = "Empty";
  options.screenshot = "/dev/full";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = runHeadless(options);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("/dev/full"), std::string::npos) << said;
  EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
  EXPECT_EQ(printed.find("screenshot: /dev/full"), std::string::npos) << printed;
}

// Whether the process has its own handler for `signal` yet (so that sending it tests the
// handler, not the default action).
bool catches(pid_t process, int signal) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
    }
  }
  return false;
}

struct Stop {
  int signal;
  int status;
};

class StoppedSessionTest : public ::testing::TestWithParam<Stop> {};

// Stopped from outside, a headless session ends the frame, closes as a normal quit does (the
// player data folds its log into the database and removes it) and prints the summary so far.
TEST_P(StoppedSessionTest, EndsLikeAQuitAndPrintsTheSummarySoFar) {
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    HeadlessRunOptions options;
    options.assetsRoot = KAVOREL_SOURCE_ASSETS;
    options.dataDir = data.path();
    options.probeUrl = closedPort.url();
    options.autopilot = true;
    options.seconds = 1e6;
    const int status = runHeadless(options);
    std::fflush(stdout);
    ::_exit(status);
  }
  ::close(output[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!catches(child, GetParam().signal) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // some frames of play
  ::kill(child, GetParam().signal);
  // A session that does not stop is stopped for good, so that the test fails rather than hangs.
  int status = 0;
  const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > stopBy) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string printed;
  char buffer[4096];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) {
    printed.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(output[0]);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
  EXPECT_NE(printed.find("\nframes: "), std::string::npos) << printed;
  EXPECT_NE(printed.find("high_score: "), std::string::npos) << printed;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "player.sqlite3"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "player.sqlite3-wal"))
      << "the database was not closed";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedSessionTest,
                         ::testing::Values(Stop{SIGINT, 130}, Stop{SIGTERM, 143}),
                         [](const auto& param) {
                           return std::string(param.param.signal == SIGINT ? "Interrupt"
                                                                           : "Terminate");
                         });

}  // namespace
}  // namespace kv::app
