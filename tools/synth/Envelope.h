#pragma once

#include <initializer_list>
#include <vector>

namespace kv::synth {

// A curve through breakpoints, for loudness and for pitch or cutoff sweeps. Each segment bends by
// its own curvature: 0 is a straight line, negative values fall fast then slowly (like a plucked
// string dying away), positive values the other way round. Before the first point the curve holds
// the first value, after the last it holds the last.
class Envelope {
 public:
  struct Point {
    double time;
    double value;
    double curvature = 0.0;  // of the segment that ends here
  };

  Envelope(std::initializer_list<Point> points) : points_(points) {}

  double at(double time) const;
  double endTime() const { return points_.empty() ? 0.0 : points_.back().time; }

 private:
  std::vector<Point> points_;
};

}  // namespace kv::synth
