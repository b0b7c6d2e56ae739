/*
 * Builds up audio in a float buffer whose length is fixed at construction. Times in seconds become
 * indexes through the buffer's own rate. Samples may pass 1 during mixing, since clipping happens
 * only on conversion to 16 bits.
 */
#include "tools/synth/Sound.h"

#include <algorithm>
#include <cmath>

namespace kv::synth {

Sound::Sound(int sampleRate, double seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0f) {}

void Sound::mix(const Sound& other, double atSeconds, double gain, bool wrap) {
  const auto start = static_cast<std::ptrdiff_t>(std::llround(atSeconds * sampleRate_));
  const auto length = static_cast<std::ptrdiff_t>(samples_.size());
  // Samples are added one for one without resampling, so both sounds need the same rate.
  for (std::size_t i = 0; i < other.size(); ++i) {
    std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
    // The remainder of a negative index is negative, hence the second step: with length 10, -1
    // becomes 9 and 12 becomes 2.
    if (wrap) at = ((at % length) + length) % length;
    if (at < 0 || at >= length) continue;
    samples_[static_cast<std::size_t>(at)] +=
        static_cast<float>(static_cast<double>(other[i]) * gain);
  }
}

void Sound::normalize(double peak) {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // Silence would divide by zero below.
  if (loudest <= 0.0f) return;
  const auto scale = static_cast<float>(peak / static_cast<double>(loudest));
  for (float& s : samples_) s *= scale;
}

void Sound::softenEdges(double fadeInSeconds, double fadeOutSeconds) {
  // Limited to the sound's length, so a long fade cannot index past the end.
  const auto fadeIn =
      std::min(samples_.size(), static_cast<std::size_t>(fadeInSeconds * sampleRate_));
  const auto fadeOut =
      std::min(samples_.size(), static_cast<std::size_t>(fadeOutSeconds * sampleRate_));
  for (std::size_t i = 0; i < fadeIn; ++i) {
    samples_[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  }
}

std::vector<std::int16_t> Sound::toPcm16() const {
  std::vector<std::int16_t> pcm(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const double scaled = std::round(static_cast<double>(samples_[i]) * 32767.0);
    // Clamped before the cast, since converting an out-of-range double is undefined.
    pcm[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  }
  return pcm;
}

}  // namespace kv::synth
