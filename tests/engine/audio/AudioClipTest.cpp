/*
 * Covers how clips come into being, from WAV files in a scratch folder and from samples in memory.
 * Both ways end in a clip at the mixer's rate, so the tests compare frame counts and sample values
 * after resampling. Bad input must give a null clip and one logged error that says which file or
 * clip was at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::test {
namespace {

class AudioClipFileTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  // A folder of its own: several test runs on one machine must not write each other's files.
  ScratchDirectory dir_;
};

TEST_F(AudioClipFileTest, LoadsAWavFileNamedAfterItAtTheMixerRate) {
  const std::vector<float> samples(2205, 0.5f);  // 0.1 s at 22.05 kHz
  const auto clip =
      AudioClip::loadFile(write("boost-start.wav", wav({1, 1, 22050, 16, false}, samples)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "boost-start");
  EXPECT_EQ(clip->channels(), 1);
  // Twice as many frames as went in, because 22050 Hz becomes 44100 Hz; the length in seconds
  // stays 0.1.
  EXPECT_EQ(clip->frameCount(), 4410);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.1);
}

TEST_F(AudioClipFileTest, MalformedFileIsReportedWithItsPathAndGivesNoClip) {
  LogCapture log;
  Bytes bytes = wav(WavFormat{}, {0.1f, 0.2f});
  bytes.pop_back();  // the last sample byte is missing
  const std::filesystem::path path = write("coin.wav", bytes);
  EXPECT_EQ(AudioClip::loadFile(path), nullptr);
  // Exactly one error, asserted before the log is indexed below.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find(path.string()), std::string::npos);
}

TEST(AudioClipTest, ResamplingInterpolatesBetweenSourceFrames) {
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<float>(i) / 100.0f);
  const auto clip = AudioClip::fromSamples("ramp", 1, 22050, ramp);
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frameCount(), 200);
  const std::span<const float> out = clip->samples();
  // Output frame i reads source position i / 2: frame 3 lies at 1.5, between 0.01 and 0.02, giving
  // 0.015. The last output frame is left out, since position 99.5 has no following source frame to
  // interpolate towards.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    EXPECT_NEAR(out[i], static_cast<float>(i) / 200.0f, 1e-6f) << i;
  }
}

TEST(AudioClipTest, StereoChannelsStaySeparateWhenResampled) {
  std::vector<float> samples;
  for (int i = 0; i < 480; ++i) {
    samples.push_back(0.25f);
    samples.push_back(-0.75f);
  }
  const auto clip = AudioClip::fromSamples("stereo", 2, 48000, samples);
  ASSERT_TRUE(clip);
  // 480 frames at 48 kHz last 10 ms, which is 441 frames at 44.1 kHz.
  EXPECT_EQ(clip->frameCount(), 441);
  for (std::size_t i = 0; i < clip->samples().size(); i += 2) {
    EXPECT_FLOAT_EQ(clip->samples()[i], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples()[i + 1], -0.75f);
  }
}

TEST(AudioClipTest, UnplayableSamplesAreReportedWithTheClipName) {
  struct Case {
    int channels;
    int rate;
    std::vector<float> samples;
  };
  // One fault per case: channel counts of 3 and 0, a zero and a negative rate, no samples at all,
  // and five samples that leave a stereo frame half filled.
  const std::vector<Case> cases = {
      {3, 44100, std::vector<float>(6, 0.0f)},
      {0, 44100, std::vector<float>(6, 0.0f)},
      {1, 0, std::vector<float>(6, 0.0f)},
      {1, -44100, std::vector<float>(6, 0.0f)},
      {1, 44100, {}},
      {2, 44100, std::vector<float>(5, 0.0f)},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the error count below starts from zero.
    LogCapture log;
    EXPECT_EQ(AudioClip::fromSamples("odd", c.channels, c.rate, c.samples), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"odd\""), std::string::npos);
  }
}

}  // namespace
}  // namespace kv::test
