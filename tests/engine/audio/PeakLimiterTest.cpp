#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PeakLimiter.h"

namespace kv::test {
namespace {

constexpr int kRate = AudioClip::kSampleRate;

std::vector<float> stereo(int frames, float left, float right) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    out.push_back(left);
    out.push_back(right);
  }
  return out;
}

float peakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

TEST(PeakLimiterTest, AMixUnderTheCeilingPassesUntouched) {
  PeakLimiter limiter(kRate);
  std::vector<float> out;
  for (int i = 0; i < 4410; ++i) {
    const float wave = 0.85f * std::sin(static_cast<float>(i) * 0.05f);
    out.push_back(wave);
    out.push_back(-wave);
  }
  const std::vector<float> in = out;
  limiter.process(out);
  EXPECT_EQ(out, in);
  EXPECT_EQ(limiter.gain(), 1.0f);
}

struct LoudCase {
  const char* name;
  std::vector<float> mix;
};

class PeakLimiterLoudTest : public ::testing::TestWithParam<LoudCase> {};

// Whatever piles up, no sample leaves the ceiling and none changes its sign.
TEST_P(PeakLimiterLoudTest, NothingLeavesTheCeiling) {
  std::vector<float> out = GetParam().mix;
  PeakLimiter limiter(kRate);
  limiter.process(out);
  EXPECT_LE(peakOf(out), PeakLimiter::kCeiling);
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_FALSE(std::signbit(out[i]) != std::signbit(GetParam().mix[i]) && out[i] != 0.0f) << i;
  }
}

std::vector<float> squareWave(int frames, float height, int period) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    const float side = (i / period) % 2 == 0 ? height : -height;
    out.push_back(side);
    out.push_back(side * 0.5f);
  }
  return out;
}

std::vector<float> spikeInQuiet() {
  std::vector<float> out = stereo(2000, 0.3f, 0.3f);
  out[2000] = 12.0f;  // one frame, left only
  out[2001] = -0.3f;
  return out;
}

std::vector<float> risingSwell() {
  std::vector<float> out;
  for (int i = 0; i < 20000; ++i) {
    const float level = static_cast<float>(i) / 2000.0f;
    const float wave = level * std::sin(static_cast<float>(i) * 0.03f);
    out.push_back(wave);
    out.push_back(wave * 0.7f);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Mixes, PeakLimiterLoudTest,
                         ::testing::Values(LoudCase{"Constant", stereo(3000, 3.0f, -2.0f)},
                                           LoudCase{"SquareWave", squareWave(6000, 5.0f, 37)},
                                           LoudCase{"SpikeInQuiet", spikeInQuiet()},
                                           LoudCase{"RisingSwell", risingSwell()}),
                         [](const ::testing::TestParamInfo<LoudCase>& p) { return p.param.name; });

// A burst ducks the mix and the gain comes back over the release time, not at once: a hard
// return would be a click, no return at all a mix that stays quiet after one explosion.
TEST(PeakLimiterTest, TheGainComesBackSmoothlyAfterABurst) {
  PeakLimiter limiter(kRate);
  std::vector<float> burst = stereo(kRate / 10, 1.8f, 1.8f);
  limiter.process(burst);
  EXPECT_NEAR(limiter.gain(), PeakLimiter::kCeiling / 1.8f, 1e-4f);

  std::vector<float> quiet = stereo(kRate / 100, 0.1f, 0.1f);
  limiter.process(quiet);
  EXPECT_LT(limiter.gain(), 0.6f);               // 10 ms later: still ducked
  EXPECT_LT(quiet[0], quiet[quiet.size() - 2]);  // rising across the block

  std::vector<float> later = stereo(kRate, 0.1f, 0.1f);
  limiter.process(later);
  EXPECT_GT(limiter.gain(), 0.99f);  // a second later: back to full
}

TEST(PeakLimiterTest, BothSidesShareTheGain) {
  PeakLimiter limiter(kRate);
  std::vector<float> out = stereo(100, 2.0f, 0.5f);
  limiter.process(out);
  EXPECT_FLOAT_EQ(out[0], PeakLimiter::kCeiling);
  EXPECT_FLOAT_EQ(out[1], PeakLimiter::kCeiling / 4.0f);
}

}  // namespace
}  // namespace kv::test
