/*
 * Evaluates a breakpoint curve at a given time by finding the segment that holds it.
 */
#include "tools/synth/Envelope.h"

#include <cmath>

namespace kv::synth {

double Envelope::at(double time) const {
  if (points_.empty()) return 0.0;
  if (time <= points_.front().time) return points_.front().value;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    if (time >= b.time) continue;
    const double u = (time - a.time) / (b.time - a.time);
    const double c = b.curvature;
    // Runs from 0 to 1: curvature -4 at u = 0.5 gives about 0.88. Near zero curvature the formula
    // would become 0/0.
    const double shaped = std::abs(c) < 1e-6 ? u : (1.0 - std::exp(c * u)) / (1.0 - std::exp(c));
    return a.value + (b.value - a.value) * shaped;
  }
  return points_.back().value;
}

}  // namespace kv::synth
