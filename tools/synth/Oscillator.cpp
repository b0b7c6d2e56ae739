#include "tools/synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace kv::synth {
namespace {

// Smooths a unit step at phase 0 over one sample on each side.
double polyBlep(double t, double dt) {
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double wrap(double phase) {
  return phase - std::floor(phase);
}

}  // namespace

double Oscillator::next(double frequency) {
  const double dt = std::min(frequency / sampleRate_, 0.5);
  const double t = phase_;
  phase_ = wrap(phase_ + dt);
  switch (shape_) {
    case Shape::Sine:
      return std::sin(2.0 * std::numbers::pi * t);
    case Shape::Saw:
      return 2.0 * t - 1.0 - polyBlep(t, dt);
    case Shape::Square:
    case Shape::Triangle: {
      double square = t < pulseWidth_ ? 1.0 : -1.0;
      square += polyBlep(t, dt);
      square -= polyBlep(wrap(t - pulseWidth_ + 1.0), dt);
      // A pulse narrower than half carries a constant offset; take it out so mixes stay centred.
      if (shape_ == Shape::Square) return square - (2.0 * pulseWidth_ - 1.0);
      // A leaky integrator turns the clean square into a clean triangle.
      triangle_ = dt * 4.0 * square + (1.0 - dt) * triangle_;
      return triangle_;
    }
  }
  return 0.0;
}

}  // namespace kv::synth
