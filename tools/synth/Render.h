#pragma once

#include <cmath>

#include "tools/synth/Sound.h"

namespace kv::synth {

// Makes a sound by asking for one sample per time step, in order, so the generator may keep
// oscillators and filters as state.
template <typename Generator>
Sound render(int sampleRate, double seconds, Generator sampleAt) {
  Sound sound(sampleRate, seconds);
  for (std::size_t i = 0; i < sound.size(); ++i) {
    sound[i] = static_cast<float>(sampleAt(sound.timeOf(i)));
  }
  return sound;
}

// Frequency in Hz of a MIDI note number (69 is the A at 440 Hz).
inline double noteFrequency(int note) {
  return 440.0 * std::exp2(static_cast<double>(note - 69) / 12.0);
}

}  // namespace kv::synth
