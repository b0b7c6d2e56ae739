#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace kv {

PeakLimiter::PeakLimiter(int sampleRate)
    : releasePerFrame_(1.0f - std::exp(-1.0f / (kReleaseSeconds *
                                                static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(std::span<float> out) {
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    const float peak = std::max(std::abs(out[i]), std::abs(out[i + 1]));
    gain_ += (1.0f - gain_) * releasePerFrame_;
    // Released or not, this frame never leaves the ceiling (the clamp only takes off the
    // rounding of the division).
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    out[i] = std::clamp(out[i] * gain_, -kCeiling, kCeiling);
    out[i + 1] = std::clamp(out[i + 1] * gain_, -kCeiling, kCeiling);
  }
}

}  // namespace kv
