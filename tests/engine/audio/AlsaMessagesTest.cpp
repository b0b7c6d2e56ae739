#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/audio/AlsaMessages.h"
#include "tests/support/LogCapture.h"

namespace kv::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// libasound complains about a PCM name no configuration defines on any machine, with or without
// a sound card: a message on demand.
constexpr const char* kUnknownOutput = "kavorel-no-such-output";

using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);

PcmOpen libasoundPcmOpen() {
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  return library ? reinterpret_cast<PcmOpen>(dlsym(library, "snd_pcm_open")) : nullptr;
}

// Asks libasound for the unknown output and returns what reached the terminal meanwhile.
std::string terminalWhileOpening(PcmOpen open) {
  void* pcm = nullptr;
  ::testing::internal::CaptureStderr();
  const int result = open(&pcm, kUnknownOutput, 0, 0);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(result, 0);
  return printed;
}

TEST(AlsaMessagesToLogTest, SendsLibasoundMessagesToTheLogOnlyWhileAlive) {
  const PcmOpen open = libasoundPcmOpen();
  if (!open) GTEST_SKIP() << "libasound is not on this machine";
  LogCapture log;
  {
    const AlsaMessagesToLog quiet;
    ASSERT_TRUE(quiet.active());
    EXPECT_EQ(terminalWhileOpening(open), "");
  }
  EXPECT_THAT(log.debugLines(),
              Contains(AllOf(StartsWith("audio: ALSA "), HasSubstr(kUnknownOutput))));
  EXPECT_TRUE(log.errors().empty());

  // Gone, it gives libasound its own voice back.
  log.clear();
  EXPECT_THAT(terminalWhileOpening(open), HasSubstr(kUnknownOutput));
  EXPECT_TRUE(log.lines().empty());
}

// The log is the quieting thread's alone: what libasound says on another thread (SDL lists its
// devices on one) is held and logged when the quieting ends, never printed, never racing the log.
TEST(AlsaMessagesToLogTest, HoldsMessagesFromOtherThreadsUntilItEnds) {
  const PcmOpen open = libasoundPcmOpen();
  if (!open) GTEST_SKIP() << "libasound is not on this machine";
  LogCapture log;
  {
    const AlsaMessagesToLog quiet;
    std::string printed;
    std::thread([&] { printed = terminalWhileOpening(open); }).join();
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_THAT(log.debugLines(), Contains(HasSubstr(kUnknownOutput)));
}

}  // namespace
}  // namespace kv::test
