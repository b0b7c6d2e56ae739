#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/RenderStats.h"

namespace kv::render {

// Times the passes of each frame with GL timer queries. Results are read kFramesInFlight
// frames later, when the GPU is done with them, so timing never makes the CPU wait. A pass may
// run several times a frame (once per camera); its times add up.
class GlPassTimer {
 public:
  static constexpr int kFramesInFlight = 4;

  GlPassTimer() = default;
  GlPassTimer(const GlPassTimer&) = delete;
  GlPassTimer& operator=(const GlPassTimer&) = delete;
  ~GlPassTimer();

  // Does nothing unless the driver has timer queries.
  void init();
  // Starts a frame: collects the timings of the frame issued kFramesInFlight frames ago when
  // they have come back; true if they had.
  bool beginFrame();
  // The newest timings collected, into `stats` (gpuMs and gpuTimed).
  void report(RenderStats& stats) const;
  // Brackets one pass; passes do not nest.
  void begin(RenderPass pass);
  void end();

 private:
  struct Frame {
    std::vector<unsigned> queries;  // grown to the most a frame has used, then reused
    std::vector<RenderPass> passes;
    std::size_t used = 0;
  };
  bool collect(const Frame& frame);

  bool enabled_ = false;
  bool open_ = false;
  std::array<Frame, kFramesInFlight> frames_;
  std::size_t current_ = 0;
  std::array<float, kRenderPassCount> latestMs_{};
  bool timed_ = false;
};

// Times one pass for the length of a scope.
class GlPassScope {
 public:
  GlPassScope(GlPassTimer& timer, RenderPass pass) : timer_(timer) { timer_.begin(pass); }
  ~GlPassScope() { timer_.end(); }
  GlPassScope(const GlPassScope&) = delete;
  GlPassScope& operator=(const GlPassScope&) = delete;

 private:
  GlPassTimer& timer_;
};

}  // namespace kv::render
