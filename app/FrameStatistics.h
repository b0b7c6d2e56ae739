#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderStats.h"

namespace kv::app {

class RunSummary;

// What frames cost while the game runs, for --stats at the end and the F3 overlay: frame
// times (p50, p99), CPU of all threads per presented frame, draw calls and GPU time per pass,
// peak memory, and the start-up moments (first frame shown, first interactive frame) counted
// from exec. Steady figures start at the first interactive frame, so start-up's shader
// compiles and loads do not blur them. Observing a frame allocates nothing.
class FrameStatistics {
 public:
  using Clock = std::chrono::steady_clock;

  FrameStatistics();

  // A frame reached the screen at `now`; `render` is what drawing it cost. `interactive`: the
  // game answers input in it (the start-up scene has handed over).
  void framePresented(Clock::time_point now, const render::RenderStats& render, bool interactive);
  // A first picture (the splash) reached the screen `msSinceExec` after exec, before any frame
  // of the game.
  void splashPresented(double msSinceExec);

  // The figures as "key: value" lines (see report()).
  void report(RunSummary& summary) const;
  // The figures of about the last second, a few lines for the overlay.
  std::string overlayText() const;

 private:
  // Frame times in 0.05 ms steps up to 500 ms (the last bin holds everything longer).
  static constexpr double kBinMs = 0.05;
  static constexpr std::size_t kBins = 10000;
  // The overlay's recent frames.
  static constexpr std::size_t kRecent = 128;

  double percentileMs(double fraction) const;
  double recentPercentileMs(double fraction) const;

  std::optional<double> firstFrameMs_;
  std::optional<double> interactiveMs_;
  std::optional<Clock::time_point> previous_;
  Clock::time_point measuredFrom_{};
  double cpuAtStart_ = 0.0;
  long long frames_ = 0;
  std::vector<std::uint32_t> histogram_;
  unsigned long long drawCalls_ = 0;
  double renderScaleTotal_ = 0.0;
  std::array<double, render::kRenderPassCount> gpuMsTotal_{};
  long long gpuFrames_ = 0;
  Clock::time_point last_{};

  std::array<float, kRecent> recentMs_{};
  std::array<double, kRecent> recentCpu_{};  // CPU seconds when each recent frame was shown
  mutable std::array<float, kRecent> sorted_{};
  std::size_t recentCount_ = 0;
  std::size_t recentNext_ = 0;
  render::RenderStats lastRender_;
};

}  // namespace kv::app
