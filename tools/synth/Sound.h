#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::synth {

// A mono sound being made: float samples at a fixed rate.
class Sound {
 public:
  Sound(int sampleRate, double seconds);

  int sampleRate() const { return sampleRate_; }
  std::size_t size() const { return samples_.size(); }
  double seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  double timeOf(std::size_t index) const { return static_cast<double>(index) / sampleRate_; }
  float& operator[](std::size_t index) { return samples_[index]; }
  float operator[](std::size_t index) const { return samples_[index]; }

  // Adds another sound starting at a time. With wrap, what runs past the end continues from the
  // start, which is how a loop keeps the tails of its last notes.
  void mix(const Sound& other, double atSeconds, double gain = 1.0, bool wrap = false);

  // Scales so the loudest sample reaches the peak.
  void normalize(double peak);

  // Ramps the first and last milliseconds to silence, so no sound starts or ends with a click.
  void softenEdges(double fadeInSeconds, double fadeOutSeconds);

  // 16-bit samples, rounded and clipped.
  std::vector<std::int16_t> toPcm16() const;

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace kv::synth
