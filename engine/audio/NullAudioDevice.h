#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace kv {

// A device without a sound card, for tests and headless runs: advance() mixes exactly as many
// frames as the frame time covers and throws them away, so voices start, end and loop by the
// game's clock just as they would on a real device (a 0.5 s clip stops playing after 0.5 s).
class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

  void advance(double realSeconds) override;

 private:
  static constexpr int kChunkFrames = 1024;

  AudioMixer& mixer_;
  // Frames are counted from the total time, not summed per frame, so rounding never drifts.
  double elapsedSeconds_ = 0.0;
  std::int64_t framesMixed_ = 0;
  std::array<float, kChunkFrames * AudioMixer::kChannels> scratch_{};
};

}  // namespace kv
