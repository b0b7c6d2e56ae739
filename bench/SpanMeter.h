#pragma once

#include <chrono>
#include <cstdint>

#include "bench/AllocationCounter.h"

namespace kv::bench {

// Wall time and heap allocations summed over the spans a benchmark measures, so that set-up
// and tidying between spans count for neither.
class SpanMeter {
 public:
  void begin() {
    allocationsAtBegin_ = allocationCount();
    startedAt_ = std::chrono::steady_clock::now();
  }
  // Returns the span's length in seconds (for benchmarks that report manual time).
  double end() {
    const auto now = std::chrono::steady_clock::now();
    allocations_ += allocationCount() - allocationsAtBegin_;
    const std::int64_t span =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - startedAt_).count();
    nanoseconds_ += span;
    return static_cast<double>(span) * 1e-9;
  }

  double nanosecondsPer(std::int64_t count) const {
    return static_cast<double>(nanoseconds_) / static_cast<double>(count);
  }
  double allocationsPer(std::int64_t count) const {
    return static_cast<double>(allocations_) / static_cast<double>(count);
  }

 private:
  std::chrono::steady_clock::time_point startedAt_;
  std::uint64_t allocationsAtBegin_ = 0;
  std::uint64_t allocations_ = 0;
  std::int64_t nanoseconds_ = 0;
};

}  // namespace kv::bench
