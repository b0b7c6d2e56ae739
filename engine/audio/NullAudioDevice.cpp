/*
 * Turns accumulated real time into a target frame count and renders the mixer in scratch-sized
 * chunks until that count is reached.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kv {

void NullAudioDevice::advance(double realSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(realSeconds > 0.0)) return;
  elapsedSeconds_ += realSeconds;
  const std::int64_t target = std::llround(elapsedSeconds_ * AudioClip::kSampleRate);
  while (framesMixed_ < target) {
    const auto frames =
        static_cast<std::size_t>(std::min<std::int64_t>(kChunkFrames, target - framesMixed_));
    const std::span<float> mixed = std::span(scratch_).first(frames * AudioMixer::kChannels);
    mixer_.render(mixed);
    if (capture_) capture_->write(mixed);
    framesMixed_ += static_cast<std::int64_t>(frames);
  }
}

}  // namespace kv
