#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioCaptureFile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace kv {

// A device without a sound card, for tests and headless runs: advance() mixes exactly as many
// frames as the frame time covers and throws them away, so voices start, end and loop by the
// game's clock just as they would on a real device (a 0.5 s clip stops playing after 0.5 s).
// With a capture, what it mixes goes to that file instead.
class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer, std::unique_ptr<AudioCaptureFile> capture = nullptr)
      : mixer_(mixer), capture_(std::move(capture)) {}

  void advance(double realSeconds) override;
  const AudioCaptureFile* capture() const { return capture_.get(); }

 private:
  static constexpr int kChunkFrames = 1024;

  AudioMixer& mixer_;
  std::unique_ptr<AudioCaptureFile> capture_;
  // Frames are counted from the total time, not summed per frame, so rounding never drifts.
  double elapsedSeconds_ = 0.0;
  std::int64_t framesMixed_ = 0;
  std::array<float, kChunkFrames * AudioMixer::kChannels> scratch_{};
};

}  // namespace kv
