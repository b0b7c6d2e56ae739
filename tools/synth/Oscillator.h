#pragma once

namespace kv::synth {

// A band-limited oscillator: the phase advances by the frequency given for each sample, so pitch
// sweeps are smooth, and square and saw edges are rounded (polyBLEP) so high notes do not alias
// into noise.
class Oscillator {
 public:
  enum class Shape { Sine, Square, Saw, Triangle };

  Oscillator(Shape shape, int sampleRate, double pulseWidth = 0.5)
      : shape_(shape), sampleRate_(sampleRate), pulseWidth_(pulseWidth) {}

  // The next sample in [-1, 1] at this frequency in Hz.
  double next(double frequency);

 private:
  Shape shape_;
  int sampleRate_;
  double pulseWidth_;
  double phase_ = 0.0;
  double triangle_ = -1.0;  // the integrated square that makes the triangle, from its trough
};

}  // namespace kv::synth
