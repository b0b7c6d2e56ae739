/*
 * Drives the mixer without a sound card and checks both timing and sound. Timing tests advance a
 * null device in game frames of 1/90 s, each worth 490 mixer frames, and count them until a source
 * falls silent. Sound tests call render themselves and compare samples. Both ways consume the same
 * voices, so a test that renders first has already moved its sounds on. The remaining tests cover
 * source handles, missing clips and the limit on voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"

namespace kv::test {
namespace {

constexpr double kFrameTime = 1.0 / 90.0;  // the headless clock

std::shared_ptr<const AudioClip> constantClip(double seconds, float value = 0.5f) {
  // The cast drops any fraction of a frame. 0.5 s gives 22050 frames.
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return AudioClip::fromSamples("constant", 1, AudioClip::kSampleRate,
                                std::vector<float>(frames, value));
}

// Mixes frames directly, for checking what is heard; returns the left channel as the voices
// sum to, before the mix's headroom (for mixes under the limiter's ceiling).
std::vector<float> renderLeft(AudioMixer& mixer, std::size_t frames) {
  // Two floats per frame, left then right; render fills the whole buffer, so its size decides how
  // far the voices move on.
  std::vector<float> stereo(frames * 2);
  mixer.render(stereo);
  std::vector<float> left;
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    left.push_back(stereo[i] / AudioMixer::kHeadroom);
  }
  return left;
}

class AudioMixerTest : public ::testing::Test {
 protected:
  // Game frames until the source stops playing (or a cap, when it never does).
  int framesUntilSilent(AudioSourceId id, int cap = 1000) {
    // A looping source never stops by itself, so the cap ends the wait and is then the result.
    int frames = 0;
    while (mixer.isPlaying(id) && frames < cap) {
      device.advance(kFrameTime);
      ++frames;
    }
    return frames;
  }

  // Declaration order matters: the device is bound to the mixer and the source is created in it,
  // so the mixer has to be constructed first and destroyed last.
  AudioMixer mixer;
  NullAudioDevice device{mixer};
  AudioSourceId source = mixer.createSource();
};

TEST_F(AudioMixerTest, HalfSecondClipPlaysForHalfASecondOfGameTime) {
  mixer.setClip(source, constantClip(0.5));
  EXPECT_FALSE(mixer.isPlaying(source));
  mixer.play(source);
  EXPECT_TRUE(mixer.isPlaying(source));
  // 22050 clip frames at 490 per step are used up after exactly 45 steps.
  EXPECT_EQ(framesUntilSilent(source), 45);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioMixerTest, UnevenFrameTimesAddUpWithoutDrift) {
  mixer.setClip(source, constantClip(1.0));
  mixer.play(source);
  double elapsed = 0.0;
  for (int i = 0; mixer.isPlaying(source) && i < 1000; ++i) {
    // Neither step is a whole number of mixer frames (0.007 s is 308.7, 0.0191 s is 842.31), so
    // the fractions have to be carried over from step to step. Dropping them would make the clip
    // end late.
    const double dt = (i % 3 == 0) ? 0.007 : 0.0191;
    device.advance(dt);
    elapsed += dt;
  }
  EXPECT_GE(elapsed, 1.0 - 1e-9);
  // The end is noticed at a step boundary, so it may come late by less than the longest step.
  EXPECT_LT(elapsed, 1.0 + 0.0191);
}

TEST_F(AudioMixerTest, LoopingSourcePlaysUntilTheLoopIsTurnedOff) {
  mixer.setClip(source, constantClip(0.2));
  mixer.setLoop(source, true);
  mixer.play(source);
  for (int i = 0; i < 90 * 3; ++i) device.advance(kFrameTime);
  EXPECT_TRUE(mixer.isPlaying(source));
  // 3 s is 15 whole passes; the one under way finishes, then it stops.
  mixer.setLoop(source, false);
  // The loop is turned off right at a seam, so one full pass of 0.2 s remains: 18 steps.
  EXPECT_EQ(framesUntilSilent(source), 18);
}

TEST_F(AudioMixerTest, DelayedPlayCountsAsPlayingAndStartsLater) {
  mixer.setClip(source, constantClip(0.5));
  mixer.playDelayed(source, 1.0);
  EXPECT_TRUE(mixer.isPlaying(source));
  // 90 steps of waiting plus 45 of sound.
  EXPECT_EQ(framesUntilSilent(source), 135);
}

TEST_F(AudioMixerTest, DelayedPlayIsSilentUntilItsFrame) {
  mixer.setClip(source, constantClip(0.01));
  mixer.playDelayed(source, 100.0 / AudioClip::kSampleRate);
  const std::vector<float> left = renderLeft(mixer, 300);
  // The delay is exact to the mixer frame, within a single render call: 99 is the last silent
  // frame, 100 the first of the clip.
  EXPECT_EQ(left[99], 0.0f);
  EXPECT_FLOAT_EQ(left[100], 0.5f);
  EXPECT_FLOAT_EQ(left[299], 0.5f);
}

TEST_F(AudioMixerTest, OneShotsOverlapEachOtherAndTheSourceClip) {
  mixer.setClip(source, constantClip(0.01, 0.25f));
  mixer.play(source);
  mixer.playOneShot(source, constantClip(0.01, 0.125f));
  // Moves the clip and the first one-shot on by 100 frames, so that the second one-shot starts
  // later and outlasts them.
  renderLeft(mixer, 100);
  mixer.playOneShot(source, constantClip(0.01, 0.125f));
  EXPECT_EQ(mixer.activeVoiceCount(), 3);
  const std::vector<float> left = renderLeft(mixer, 400);
  // 0.25 + 0.125 + 0.125. The first two voices have 441 - 100 = 341 frames left, which makes index
  // 340 their last.
  EXPECT_FLOAT_EQ(left[0], 0.5f);  // clip + both one-shots
  EXPECT_FLOAT_EQ(left[340], 0.5f);
  EXPECT_FLOAT_EQ(left[341], 0.125f);  // the clip and the first one-shot ended at frame 441
  EXPECT_FLOAT_EQ(left[399], 0.125f);
  // Whatever still plays on the source keeps it playing; stop ends it all.
  EXPECT_TRUE(mixer.isPlaying(source));
  mixer.stop(source);
  EXPECT_FALSE(mixer.isPlaying(source));
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioMixerTest, PlayingAgainRestartsInsteadOfAddingAVoice) {
  mixer.setClip(source, constantClip(0.5));
  mixer.play(source);
  for (int i = 0; i < 30; ++i) device.advance(kFrameTime);
  mixer.play(source);
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
  // The full 45 steps again, not the 15 that were left before the restart.
  EXPECT_EQ(framesUntilSilent(source), 45);
}

TEST_F(AudioMixerTest, ChangingTheClipStopsThePlayingSource) {
  mixer.setClip(source, constantClip(0.5));
  mixer.play(source);
  mixer.setClip(source, constantClip(0.5));
  EXPECT_FALSE(mixer.isPlaying(source));
}

TEST(AudioMixerPitchTest, PitchReadsTheClipFasterOrSlowerBetweenItsFrames) {
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<float>(i) / 100.0f);
  const auto clip = AudioClip::fromSamples("ramp", 1, AudioClip::kSampleRate, ramp);
  struct Case {
    const char* name;
    float pitch;
    std::vector<std::pair<std::size_t, float>> heard;  // output frame, sample
    std::size_t audibleFrames;
  };
  // The ramp's 100 frames last 100 / pitch output frames, and output frame n reads position n *
  // pitch. At half speed frame 199 reads 99.5, where the last sample is held at 0.99 and not faded
  // towards zero. The clamped case shows a top pitch of 4: frame 24 reads position 96, and 25
  // frames are heard.
  const Case cases[] = {
      {"half", 0.5f, {{1, 0.005f}, {3, 0.015f}, {199, 0.99f}}, 200},
      {"double", 2.0f, {{1, 0.02f}, {49, 0.98f}}, 50},
      {"beyond the top, clamped", 100.0f, {{1, 0.04f}, {24, 0.96f}}, 25},
      {"not a number, normal", std::numeric_limits<float>::quiet_NaN(), {{1, 0.01f}}, 100},
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    const AudioSourceId id = mixer.createSource();
    mixer.setClip(id, clip);
    mixer.setPitch(id, c.pitch);
    mixer.play(id);
    const std::vector<float> left = renderLeft(mixer, 300);
    for (const auto& [frame, sample] : c.heard) {
      EXPECT_NEAR(left[frame], sample, 1e-6f) << c.name << " at " << frame;
    }
    // The ramp is zero only at its first frame, so a positive sample here means the clip still
    // sounds, and the zero after it means it has ended.
    EXPECT_GT(left[c.audibleFrames - 1], 0.0f) << c.name;
    EXPECT_EQ(left[c.audibleFrames], 0.0f) << c.name;
    EXPECT_FALSE(mixer.isPlaying(id)) << c.name;
  }
}

TEST_F(AudioMixerTest, LoopUnderPitchRunsOnAcrossTheSeam) {
  const std::vector<float> samples = {0.0f, 0.25f, 0.5f, 0.75f};
  mixer.setClip(source, AudioClip::fromSamples("steps", 1, AudioClip::kSampleRate, samples));
  mixer.setLoop(source, true);
  mixer.setPitch(source, 1.5f);
  mixer.play(source);
  // Positions 0, 1.5, 3, then 4.5, 6, 7.5 wrapped to 0.5, 2, 3.5; at 3.5 the sound lies halfway
  // between the last frame and the first.
  const std::vector<float> left = renderLeft(mixer, 6);
  // Position 4.5 wraps to 0.5 and gives 0.125; position 3.5 gives (0.75 + 0.0) / 2 = 0.375.
  // Restarting at 0 on each pass would lose the half frame.
  const std::vector<float> expected = {0.0f, 0.375f, 0.75f, 0.125f, 0.5f, 0.375f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
  EXPECT_TRUE(mixer.isPlaying(source));
}

// One combination of volumes and mutes, with the gain it must produce; the name becomes part of
// the test's name.
struct GainCase {
  const char* name;
  float sourceVolume, oneShotScale, master;
  bool muted, music, musicMuted;
  float musicVolume;
  float expected;  // gain on a full-scale sample
};

class MixerGainTest : public ::testing::TestWithParam<GainCase> {};

// Plays a full-scale one-shot, so the sample heard is the gain itself, then checks that a voice at
// zero gain still runs out on time.
TEST_P(MixerGainTest, VolumesMultiplyAndSilencedVoicesStillRunOnTime) {
  const GainCase& c = GetParam();
  AudioMixer mixer;
  NullAudioDevice device(mixer);
  const AudioSourceId id = mixer.createSource();
  mixer.setVolume(id, c.sourceVolume);
  mixer.setMusic(id, c.music);
  mixer.setMasterVolume(c.master);
  mixer.setMuted(c.muted);
  mixer.setMusicVolume(c.musicVolume);
  mixer.setMusicMuted(c.musicMuted);
  mixer.playOneShot(id, constantClip(0.5, 1.0f), c.oneShotScale);
  EXPECT_FLOAT_EQ(renderLeft(mixer, 64).back(), c.expected);

  int frames = 0;
  // The 64 frames rendered above are less than one step, so the 21986 left still take 45 steps.
  for (; mixer.isPlaying(id) && frames < 1000; ++frames) device.advance(kFrameTime);
  EXPECT_EQ(frames, 45);
}

// The product case multiplies four halves to 0.0625. An effect ignores both the music mute and a
// music volume of 0. In the last case the master of -2 counts as 0, where plain multiplication
// would give -8.
INSTANTIATE_TEST_SUITE_P(
    Gains, MixerGainTest,
    ::testing::Values(GainCase{"Full", 1, 1, 1, false, false, false, 1, 1.0f},
                      GainCase{"SourceVolumeZero", 0, 1, 1, false, false, false, 1, 0.0f},
                      GainCase{"Product", 0.5f, 0.5f, 0.5f, false, true, false, 0.5f, 0.0625f},
                      GainCase{"MasterMuted", 1, 1, 1, true, false, false, 1, 0.0f},
                      GainCase{"MusicMuteSparesEffects", 1, 1, 1, false, false, true, 0, 1.0f},
                      GainCase{"MusicMuted", 1, 1, 1, false, true, true, 1, 0.0f},
                      GainCase{"OutOfRangeClamped", 4, 1, -2, false, false, false, 1, 0.0f}),
    [](const ::testing::TestParamInfo<GainCase>& p) { return p.param.name; });

TEST_F(AudioMixerTest, StereoClipKeepsItsSidesAndLoudMixesStayUnderTheCeiling) {
  std::vector<float> samples;
  for (int i = 0; i < 100; ++i) {
    samples.push_back(0.75f);
    samples.push_back(-0.5f);
  }
  const auto stereo = AudioClip::fromSamples("stereo", 2, AudioClip::kSampleRate, samples);
  mixer.playOneShot(source, stereo);
  // Ten stereo frames; the two renders together stay well inside the 100-frame clip.
  std::vector<float> out(20);
  mixer.render(out);
  EXPECT_FLOAT_EQ(out[0], 0.75f * AudioMixer::kHeadroom);
  EXPECT_FLOAT_EQ(out[1], -0.5f * AudioMixer::kHeadroom);

  // Every voice at full scale at once: limited, not clipped, the sides still apart.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) mixer.playOneShot(source, stereo);
  mixer.render(out);
  for (const float sample : out) EXPECT_LE(std::abs(sample), PeakLimiter::kCeiling);
  // The last frame's right to left ratio is still that of the clip, which holds only if both sides
  // are reduced by the same gain.
  EXPECT_NEAR(out.back() / out[out.size() - 2], -0.5f / 0.75f, 1e-5f);
}

TEST_F(AudioMixerTest, DestroyedSourceHandleReachesNothingEvenWhenTheSlotIsReused) {
  mixer.setClip(source, constantClip(0.5));
  mixer.setVolume(source, 0.3f);
  mixer.play(source);
  mixer.destroySource(source);
  EXPECT_FALSE(mixer.exists(source));
  EXPECT_FALSE(mixer.isPlaying(source));
  EXPECT_EQ(mixer.activeVoiceCount(), 0);

  const AudioSourceId reused = mixer.createSource();
  // The slot number alone does not identify a source: the old handle shares it and must still be
  // refused. The new source starts with default volume and no clip, not with what the old one left
  // behind.
  EXPECT_EQ(reused.slot, source.slot);
  EXPECT_EQ(mixer.volume(reused), 1.0f);
  EXPECT_EQ(mixer.clip(reused), nullptr);
  mixer.setClip(reused, constantClip(0.5));
  mixer.play(source);
  mixer.stop(source);
  mixer.play(reused);
  // If the old handle were accepted here, it would end the voice just started on the same slot.
  mixer.stop(source);
  EXPECT_TRUE(mixer.isPlaying(reused));
}

TEST_F(AudioMixerTest, PlayWithoutAClipDoesNothing) {
  mixer.play(source);
  mixer.playDelayed(source, 0.5);
  mixer.playOneShot(source, nullptr);
  EXPECT_FALSE(mixer.isPlaying(source));
}

TEST_F(AudioMixerTest, SoundsBeyondTheVoicesAreDroppedAndTheOthersPlayOn) {
  // Quiet enough for all the voices to add up without the limiter stepping in, so the sum counts
  // the voices heard.
  const auto clip = constantClip(0.1, 0.01f);
  for (int i = 0; i < AudioMixer::kMaxVoices + 5; ++i) mixer.playOneShot(source, clip);
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_NEAR(renderLeft(mixer, 1)[0], 0.01f * AudioMixer::kMaxVoices, 1e-5f);
  // One of the 4410 frames is already rendered; the other 4409 still need nine steps. The dropped
  // sounds are not queued, or the source would play longer.
  EXPECT_EQ(framesUntilSilent(source), 9);
}

}  // namespace
}  // namespace kv::test
