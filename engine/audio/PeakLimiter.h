#pragma once

#include <span>

namespace kv {

// Keeps interleaved stereo under a ceiling without squaring off its waveform. When a frame would
// go over, the gain drops at once to what brings that frame to the ceiling, then comes back up
// smoothly over the release time, so a big explosion over music and shots ducks the whole mix for
// a moment instead of clipping it. Both sides share the gain, so the stereo picture stays put.
class PeakLimiter {
 public:
  // -0.9 dBFS: below full scale with a margin for a card's own resampling.
  static constexpr float kCeiling = 0.9f;
  static constexpr float kReleaseSeconds = 0.15f;

  explicit PeakLimiter(int sampleRate);

  // Limits the frames in place; their count is out.size() / 2.
  void process(std::span<float> out);
  // The gain applied to the last frame: 1 when the mix is under the ceiling and has been for a
  // while.
  float gain() const { return gain_; }

 private:
  float gain_ = 1.0f;
  // How much of the way back to full gain each frame goes.
  float releasePerFrame_;
};

}  // namespace kv
