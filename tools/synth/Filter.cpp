/*
 * Runs a two-integrator filter one sample at a time, so calls must follow the signal's order.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::synth {

double Filter::process(double input, double cutoff, double resonance) {
  // Trapezoidal-integrator form: stable for any cutoff below Nyquist.
  const double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate_);
  const double g = std::tan(std::numbers::pi * fc / sampleRate_);
  // Damping is the inverse of resonance; the 0.1 floor prevents division by zero.
  const double k = 1.0 / std::max(resonance, 0.1);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Both integrators carry over to the next call, whichever output is returned.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case Mode::LowPass:
      return v2;
    case Mode::BandPass:
      return v1;
    case Mode::HighPass:
      return input - k * v1 - v2;
  }
  return v2;
}

}  // namespace kv::synth
