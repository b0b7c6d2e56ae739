// The committed sounds under assets/Sounds/, as the game will load them. (That they are exactly
// what the synth's recipes make is checked by the synth itself, see tools/synth/CMakeLists.txt.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(KAVOREL_SOURCE_ASSETS) / "Sounds";

struct SoundCase {
  const char* name;  // as the game loads it, without "Sounds/" and ".wav"
  int sampleRate;
  double seconds;
};

// Feeds the parameterised tests and the folder check alike, so a sound added to or removed from
// the folder needs its row changed here too.
const SoundCase kSoundCases[] = {
    {"shot", 44100, 0.16},           {"laser", 44100, 0.42},        {"explosion-large", 44100, 1.5},
    {"explosion-small", 44100, 0.7}, {"coin", 44100, 0.45},         {"pickup", 44100, 0.55},
    {"boost-start", 44100, 1.1},     {"boost-end", 44100, 0.8},     {"RocketLaunch2", 44100, 1.0},
    {"enemy-shot", 44100, 0.24},     {"button-click", 44100, 0.05}, {"logo-chime", 44100, 1.6},
    {"music-loop", 22050, 8.0},
};

class SoundAssetTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundAssetTest, IsSixteenBitMonoOfItsLengthAudibleAndUnclipped) {
  const SoundCase& c = GetParam();
  const fs::path path = kSounds / (std::string(c.name) + ".wav");
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path;
  char header[36] = {};
  file.read(header, sizeof(header));
  // Read from the raw bytes because the decoded samples are floats and no longer show the file's
  // width. With the format chunk directly after the RIFF header, bits per sample is a
  // little-endian field at offset 34, so this is its low byte.
  EXPECT_EQ(header[34], 16) << "bits per sample";

  const std::optional<PcmData> pcm = readWavFile(path);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->channels, 1);
  EXPECT_EQ(pcm->sampleRate, c.sampleRate);
  // Rounded because the floating-point product can land just under a whole number, which a plain
  // cast would cut by one. For "shot", 0.16 s at 44100 Hz is 7056 samples.
  EXPECT_EQ(pcm->samples.size(), static_cast<std::size_t>(std::llround(c.seconds * c.sampleRate)));

  float peak = 0.0f;
  for (float s : pcm->samples) peak = std::max(peak, std::abs(s));
  // The effect recipes normalise to a peak of 0.89, which falls inside this window.
  EXPECT_GT(peak, 0.5f);
  EXPECT_LT(peak, 0.95f);
}

TEST_P(SoundAssetTest, StartsAndEndsWithoutAClick) {
  const SoundCase& c = GetParam();
  const std::optional<PcmData> pcm = readWavFile(kSounds / (std::string(c.name) + ".wav"));
  ASSERT_TRUE(pcm);
  ASSERT_FALSE(pcm->samples.empty());
  // A loop runs on from its end into its start, so there the two ends must meet instead.
  const float jump = std::abs(pcm->samples.back() - pcm->samples.front());
  // Together the two limits keep the last sample within 0.04 of silence as well.
  EXPECT_LT(jump, 0.02f);
  EXPECT_LT(std::abs(pcm->samples.front()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundAssetTest, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& p) {
                           std::string name = p.param.name;
                           // GoogleTest names may hold only letters, digits and underscores, so
                           // "boost-start" becomes "boost_start".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(SoundAssetsTest, FolderHoldsExactlyTheKnownSoundsAndStaysSmall) {
  std::set<std::string> expected;
  for (const SoundCase& c : kSoundCases) expected.insert(std::string(c.name) + ".wav");
  std::set<std::string> found;
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSounds)) {
    found.insert(entry.path().filename().string());
    bytes += entry.file_size();
  }
  // Comparing whole sets catches a missing sound and a stray file alike.
  EXPECT_EQ(found, expected);
  // At two bytes a sample the listed lengths come to about 1.1 MB, against a limit of 2 097 152
  // bytes.
  EXPECT_LT(bytes, 2u * 1024 * 1024);
}

TEST(SoundAssetsTest, MusicLoopKeepsItsLengthWhenLoadedAtTheMixerRate) {
  const auto clip = AudioClip::loadFile(kSounds / "music-loop.wav");
  ASSERT_TRUE(clip);
  // The file holds 8 s at 22050 Hz, or 176400 samples, so the frame count matches only if loading
  // converts to the mixer's rate.
  EXPECT_EQ(clip->frameCount(), 8 * AudioClip::kSampleRate);
}

}  // namespace
}  // namespace kv::test
