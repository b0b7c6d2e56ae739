#pragma once

#include <cstdint>

namespace kv::synth {

// White noise from a fixed seed, so every run of the tool writes the same files.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}

  // The next value, uniform in [-1, 1).
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

  // Uniform in [0, 1).
  double unit() { return (next() + 1.0) * 0.5; }

 private:
  std::uint32_t state_;
};

}  // namespace kv::synth
