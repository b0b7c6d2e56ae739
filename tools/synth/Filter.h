#pragma once

namespace kv::synth {

// A resonant state-variable filter whose cutoff may change every sample (for sweeps) without
// clicks or blowing up.
class Filter {
 public:
  enum class Mode { LowPass, BandPass, HighPass };

  Filter(Mode mode, int sampleRate) : mode_(mode), sampleRate_(sampleRate) {}

  // Filters one sample; resonance is the filter's Q (0.7 is flat, higher rings).
  double process(double input, double cutoff, double resonance = 0.707);

 private:
  Mode mode_;
  int sampleRate_;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

}  // namespace kv::synth
