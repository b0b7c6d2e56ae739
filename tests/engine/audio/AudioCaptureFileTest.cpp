/*
 * Checks the audio capture writer both ways: samples written in two blocks must read back
 * unchanged as one WAV file, and a file that cannot be created or completely written must be
 * logged and reported to the caller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioCaptureFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SmallDisk.h"

namespace kv::test {
namespace {

// What goes in comes back from the file, block after block, and the loudness figures count
// every sample at or beyond full scale.
TEST(AudioCaptureFileTest, TheFileHoldsEverySampleAndTheFiguresCountFullScale) {
  ScratchDirectory folder;
  const std::vector<float> first = {0.25f, -0.5f, 1.0f, 0.0f};
  const std::vector<float> second = {-0.75f, 0.125f};
  {
    auto capture = AudioCaptureFile::create(folder / "mix.wav");
    ASSERT_NE(capture, nullptr);
    capture->write(first);
    capture->write(second);
    // Samples are interleaved stereo, so six of them make three frames; only the 1.0 reaches full
    // scale.
    EXPECT_EQ(capture->frameCount(), 3);
    EXPECT_EQ(capture->peak(), 1.0f);
    EXPECT_EQ(capture->clippedSamples(), 1);
    EXPECT_TRUE(capture->finish());
  }
  // Read back only after finish and after the writer is gone, so the file is complete.
  const auto pcm = readWavFile(folder / "mix.wav");
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, AudioClip::kSampleRate);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->samples, (std::vector<float>{0.25f, -0.5f, 1.0f, 0.0f, -0.75f, 0.125f}));
}

TEST(AudioCaptureFileTest, AFileThatCannotBeMadeOrFilledIsReported) {
  LogCapture log;
  ScratchDirectory folder;
  EXPECT_EQ(AudioCaptureFile::create(folder / "missing" / "mix.wav"), nullptr);
  EXPECT_TRUE(log.has("missing/mix.wav"));

  SmallDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why();
  auto capture = AudioCaptureFile::create(disk.path() / "mix.wav");
  ASSERT_NE(capture, nullptr);
  // One second of stereo sound, meant to overfill the disk. Creation still succeeds there, so the
  // failure has to come out of finish.
  const std::vector<float> second(AudioClip::kSampleRate * 2, 0.1f);
  capture->write(second);
  EXPECT_FALSE(capture->finish());
  EXPECT_TRUE(log.has("is incomplete"));
  EXPECT_FALSE(capture->finish()) << "the answer stays";
}

}  // namespace
}  // namespace kv::test
