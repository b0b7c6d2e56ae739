/*
 * Measures what presented frames cost and turns the figures into a closing report and an overlay
 * text. framePresented feeds two stores: running totals with a histogram for the whole session,
 * and a ring of the latest frames for the overlay. Both begin at the first interactive frame,
 * which only sets the starting marks. The percentiles, averages and texts are worked out when
 * asked for.
 */
#include "app/FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/RunSummary.h"
#include "engine/core/ProcessUsage.h"

namespace kv::app {

// The bins are allocated once here, so that counting a frame later is a plain increment.
FrameStatistics::FrameStatistics() : histogram_(kBins, 0) {}

void FrameStatistics::splashPresented(double msSinceExec) {
  if (!firstFrameMs_) firstFrameMs_ = msSinceExec;
}

// Call it once per presented frame, with times that do not run backwards. Frames that are not
// interactive still update lastRender_, so the overlay has render figures during the start-up.
void FrameStatistics::framePresented(Clock::time_point now, const render::RenderStats& render,
                                     bool interactive) {
  if (!firstFrameMs_) firstFrameMs_ = process::millisecondsSinceExec();
  lastRender_ = render;
  if (!interactive) return;
  // The first interactive frame has no predecessor to measure from, so it is not counted. Frames
  // at 0, 10, 20 and 30 ms give frames_ = 3 over 0.03 s, which is 100 fps.
  if (!interactiveMs_) {
    interactiveMs_ = process::millisecondsSinceExec();
    measuredFrom_ = now;
    cpuAtStart_ = process::cpuSeconds();
    previous_ = now;
    last_ = now;
    return;
  }
  const double ms = std::chrono::duration<double, std::milli>(now - *previous_).count();
  previous_ = now;
  last_ = now;
  ++frames_;
  // A 16.67 ms frame falls in bin 333. Negative times are raised to 0 because converting them to
  // an unsigned index is undefined, and a 900 ms frame (18000) goes into the last bin, 9999.
  const auto bin = static_cast<std::size_t>(std::max(ms, 0.0) / kBinMs);
  ++histogram_[std::min(bin, kBins - 1)];
  drawCalls_ += render.drawCalls;
  renderScaleTotal_ += render.renderScale;
  // Timed frames have their own count, so frames without GPU times do not pull the averages down.
  if (render.gpuTimed) {
    for (std::size_t p = 0; p < render::kRenderPassCount; ++p) gpuMsTotal_[p] += render.gpuMs[p];
    ++gpuFrames_;
  }
  recentMs_[recentNext_] = static_cast<float>(ms);
  recentCpu_[recentNext_] = process::cpuSeconds();
  recentNext_ = (recentNext_ + 1) % kRecent;
  recentCount_ = std::min(recentCount_ + 1, kRecent);
}

double FrameStatistics::percentileMs(double fraction) const {
  if (frames_ == 0) return 0.0;
  // Rounds up to a whole frame: p99 of 150 frames is 148.5, so the bin holding the 149th shortest
  // is the answer. The middle of that bin is returned, at most 0.025 ms off except in the last
  // bin.
  const auto wanted = static_cast<long long>(std::ceil(fraction * static_cast<double>(frames_)));
  long long seen = 0;
  for (std::size_t bin = 0; bin < kBins; ++bin) {
    seen += histogram_[bin];
    if (seen >= wanted) return (static_cast<double>(bin) + 0.5) * kBinMs;
  }
  return static_cast<double>(kBins) * kBinMs;
}

double FrameStatistics::recentPercentileMs(double fraction) const {
  if (recentCount_ == 0) return 0.0;
  // nth_element reorders what it works on, and the ring must keep its order, so a copy is used.
  // Until the ring is full its entries fill the front of the array, so copying from the start is
  // right then too.
  std::copy_n(recentMs_.begin(), recentCount_, sorted_.begin());
  const auto last = static_cast<std::ptrdiff_t>(recentCount_);
  // With 128 frames, p99 picks index 126; the limit keeps a fraction of 1 inside the array.
  const auto at = std::min<std::ptrdiff_t>(
      static_cast<std::ptrdiff_t>(fraction * static_cast<double>(recentCount_)), last - 1);
  std::nth_element(sorted_.begin(), sorted_.begin() + at, sorted_.begin() + last);
  return sorted_[static_cast<std::size_t>(at)];
}

namespace {

// Divides each pass's time by the divisor: the number of timed frames for totals, or 1 for a
// single frame.
std::string passTimes(const std::array<double, render::kRenderPassCount>& ms, double divisor) {
  std::string text;
  char part[48];
  double total = 0.0;
  for (std::size_t p = 0; p < render::kRenderPassCount; ++p) {
    const double each = divisor > 0.0 ? ms[p] / divisor : 0.0;
    total += each;
    std::snprintf(part, sizeof part, "%s=%.3f ", std::string(render::kRenderPassNames[p]).c_str(),
                  each);
    text += part;
  }
  std::snprintf(part, sizeof part, "total=%.3f", total);
  return text + part;
}

}  // namespace

void FrameStatistics::report(RunSummary& summary) const {
  const double seconds =
      frames_ > 0 ? std::chrono::duration<double>(last_ - measuredFrom_).count() : 0.0;
  summary.note("frame statistics from the first interactive frame on; times from exec");
  summary.add("fps", seconds > 0.0 ? static_cast<double>(frames_) / seconds : 0.0, 1);
  summary.add("frame_ms_p50", percentileMs(0.5), 2);
  summary.add("frame_ms_p99", percentileMs(0.99), 2);
  // CPU time of all threads together, so it can exceed the frame time.
  summary.add("cpu_ms_per_frame",
              frames_ > 0
                  ? (process::cpuSeconds() - cpuAtStart_) * 1000.0 / static_cast<double>(frames_)
                  : 0.0,
              2);
  summary.add("draw_calls",
              frames_ > 0 ? static_cast<double>(drawCalls_) / static_cast<double>(frames_) : 0.0,
              1);
  summary.add("render_scale", frames_ > 0 ? renderScaleTotal_ / static_cast<double>(frames_) : 1.0,
              2);
  summary.add("gpu_ms_per_pass", gpuFrames_ > 0
                                     ? passTimes(gpuMsTotal_, static_cast<double>(gpuFrames_))
                                     : std::string("none (no timer queries)"));
  summary.add("peak_rss_mib", process::peakResidentMib(), 1);
  summary.add("first_frame_ms", firstFrameMs_.value_or(0.0), 0);
  summary.add("interactive_ms", interactiveMs_.value_or(0.0), 0);
}

std::string FrameStatistics::overlayText() const {
  double sumMs = 0.0;
  for (std::size_t i = 0; i < recentCount_; ++i) sumMs += recentMs_[i];
  // kRecent is added before subtracting so that the unsigned index cannot wrap below zero. With a
  // full ring the oldest entry is the slot to be written next.
  const std::size_t newest = (recentNext_ + kRecent - 1) % kRecent;
  const std::size_t oldest = (recentNext_ + kRecent - recentCount_) % kRecent;
  // Between n readings lie n - 1 frames: 128 readings cover 127.
  const double cpuMs = recentCount_ > 1 ? (recentCpu_[newest] - recentCpu_[oldest]) * 1000.0 /
                                              static_cast<double>(recentCount_ - 1)
                                        : 0.0;
  char text[512];
  std::snprintf(text, sizeof text,
                "fps %.0f   frame p50 %.1f ms   p99 %.1f ms   cpu %.1f ms/frame\n"
                "draw calls %u   render scale %.2f   peak rss %.0f MiB\n"
                "first frame %.0f ms   interactive %.0f ms\n",
                sumMs > 0.0 ? 1000.0 * static_cast<double>(recentCount_) / sumMs : 0.0,
                recentPercentileMs(0.5), recentPercentileMs(0.99), cpuMs, lastRender_.drawCalls,
                static_cast<double>(lastRender_.renderScale), process::peakResidentMib(),
                firstFrameMs_.value_or(0.0), interactiveMs_.value_or(0.0));
  std::string out = text;
  if (lastRender_.gpuTimed) {
    std::array<double, render::kRenderPassCount> gpu{};
    for (std::size_t p = 0; p < gpu.size(); ++p) gpu[p] = lastRender_.gpuMs[p];
    out += "gpu ms " + passTimes(gpu, 1.0);
  }
  return out;
}

}  // namespace kv::app
