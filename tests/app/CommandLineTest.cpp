#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kv::app {
namespace {

struct Mistake {
  std::vector<std::string> args;
  const char* namedInError;
};

// Times that are not finite, or beyond any session, would play no frame or never end; empty
// paths would quietly fall back to the defaults. Each is refused, saying which option.
TEST(CommandLineTest, RefusesValuesOutsideTheirMeaning) {
  const Mistake mistakes[] = {
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "-inf"}, "--seconds"},
      {{"--seconds", "1e300"}, "--seconds"},
      {{"--seconds", "1e17"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--at", "nan"}, "--at"},
      {{"--at", "infinity"}, "--at"},
      {{"--at", "1e300"}, "--at"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--assets", ""}, "--assets"},
      {{"--scene", ""}, "--scene"},
      {{"--log", "verbose"}, "--log"},
      // A window's mix goes to the sound card; only a headless run is recorded.
      {{"--capture-audio", "mix.wav"}, "--capture-audio"},
  };
  for (const Mistake& mistake : mistakes) {
    std::string error;
    EXPECT_FALSE(parseCommandLine(mistake.args, error).has_value())
        << mistake.args[0] << " " << mistake.args[1];
    EXPECT_NE(error.find(mistake.namedInError), std::string::npos) << error;
  }
}

TEST(CommandLineTest, TakesSaneTimes) {
  std::string error;
  const auto line =
      parseCommandLine({"--seconds", "600", "--at", "2.5", "--screenshot", "shot.png"}, error);
  ASSERT_TRUE(line.has_value()) << error;
  EXPECT_EQ(line->seconds, 600.0);
  EXPECT_EQ(line->screenshotAt, 2.5);
  const auto zero = parseCommandLine({"--seconds", "0"}, error);
  ASSERT_TRUE(zero.has_value()) << error;
  EXPECT_EQ(zero->seconds, 0.0);
}

TEST(CommandLineTest, TakesTheDesktopAndRecordingOptions) {
  std::string error;
  const auto line = parseCommandLine(
      {"--fullscreen", "--log", "debug", "--headless", "--capture-audio", "mix.wav"}, error);
  ASSERT_TRUE(line.has_value()) << error;
  EXPECT_TRUE(line->fullscreen);
  EXPECT_TRUE(line->logDebug);
  EXPECT_EQ(line->audioCapture, "mix.wav");
  const auto quiet = parseCommandLine({"--log", "errors"}, error);
  ASSERT_TRUE(quiet.has_value()) << error;
  EXPECT_FALSE(quiet->logDebug);
}

}  // namespace
}  // namespace kv::app
