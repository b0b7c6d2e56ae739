/*
 * Feeds made-up presentation times and render figures to the frame statistics and reads the
 * results back through a run summary, as text by key. Since each test passes its own clock values,
 * nothing sleeps and the frame times can be worked out by hand. Figures that depend on the real
 * process, such as memory and the start-up moments, are only checked against bounds or each other.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/FrameStatistics.h"
#include "app/RunSummary.h"

namespace kv::app {
namespace {

using Clock = FrameStatistics::Clock;
using std::chrono::microseconds;

// Lines with an empty key are dropped; should a key come twice, the later value wins.
std::map<std::string, std::string> reported(const FrameStatistics& statistics) {
  RunSummary summary;
  statistics.report(summary);
  std::map<std::string, std::string> lines;
  for (const auto& [key, value] : summary.lines()) {
    if (!key.empty()) lines[key] = value;
  }
  return lines;
}

// A missing key fails the test but returns -1, so the remaining checks still run. std::stod throws
// on text that does not begin with a number, so a value such as "none" has to be compared as a
// string.
double number(const std::map<std::string, std::string>& lines, const std::string& key) {
  const auto found = lines.find(key);
  EXPECT_NE(found, lines.end()) << key;
  return found == lines.end() ? -1.0 : std::stod(found->second);
}

// 98 frames of 10 ms and two of 40 ms after start-up: the median is the common frame, the 99th
// percentile the slow one, and start-up frames (before the game is interactive) count for
// nothing but the start-up moments.
TEST(FrameStatisticsTest, SteadyFiguresStartAtTheFirstInteractiveFrame) {
  FrameStatistics statistics;
  render::RenderStats render;
  render.drawCalls = 20;
  Clock::time_point now{};
  for (int loading = 0; loading < 5; ++loading) {
    now += microseconds(300'000);  // slow start-up frames, drawn before the hand-over
    statistics.framePresented(now, render, false);
  }
  // Same time as the last loading frame: this one opens the measured stretch and adds no frame of
  // its own. Counted, it would pull the mean of the draw calls from 25 to about 24.95, outside the
  // tolerance below.
  statistics.framePresented(now, render, true);
  for (int i = 0; i < 100; ++i) {
    // Slow at i = 7 and i = 57 only, so the stretch lasts 98 x 10 + 2 x 40 = 1060 ms, which gives
    // about 94.3 frames a second.
    now += microseconds(i % 50 == 7 ? 40'000 : 10'000);
    render.drawCalls = i < 50 ? 20 : 30;
    statistics.framePresented(now, render, true);
  }
  const auto lines = reported(statistics);
  EXPECT_NEAR(number(lines, "frame_ms_p50"), 10.0, 0.05);
  EXPECT_NEAR(number(lines, "frame_ms_p99"), 40.0, 0.05);
  EXPECT_NEAR(number(lines, "fps"), 100.0 / 1.06, 0.1) << "100 frames in 1.06 s";
  EXPECT_NEAR(number(lines, "draw_calls"), 25.0, 0.01);
  // gpuTimed was never set in this test, so the line holds words instead of zeros that would look
  // like measurements.
  EXPECT_EQ(lines.at("gpu_ms_per_pass"), "none (no timer queries)");
  EXPECT_GT(number(lines, "first_frame_ms"), 0.0);
  EXPECT_GE(number(lines, "interactive_ms"), number(lines, "first_frame_ms"));
  EXPECT_GT(number(lines, "peak_rss_mib"), 1.0);
  EXPECT_GE(number(lines, "cpu_ms_per_frame"), 0.0);
}

// Passes are averaged over the frames whose timings came back, and listed by name with
// their total.
TEST(FrameStatisticsTest, AveragesTheTimedPassesByName) {
  FrameStatistics statistics;
  Clock::time_point now{};
  render::RenderStats render;
  statistics.framePresented(now, render, true);
  now += microseconds(10'000);
  // Must not enter the averages: over the two timed frames opaque is (1 + 3) / 2 = 2 and glow (2 +
  // 6) / 2 = 4, but a third frame of zeros would bring opaque down to 1.333.
  statistics.framePresented(now, render, true);  // timings not back yet
  render.gpuTimed = true;
  const auto glow = static_cast<std::size_t>(render::RenderPass::Glow);
  const auto opaque = static_cast<std::size_t>(render::RenderPass::Opaque);
  for (float ms : {1.0f, 3.0f}) {
    render.gpuMs[opaque] = ms;
    render.gpuMs[glow] = 2.0f * ms;
    now += microseconds(10'000);
    statistics.framePresented(now, render, true);
  }
  EXPECT_EQ(reported(statistics).at("gpu_ms_per_pass"),
            "opaque=2.000 alpha=0.000 particles=0.000 additive=0.000 glow=4.000 composite=0.000 "
            "interface=0.000 total=6.000");
}

TEST(FrameStatisticsTest, ASplashIsTheFirstFrameAndTheOverlayShowsRecentFrames) {
  FrameStatistics statistics;
  statistics.splashPresented(5.0);
  // Taken before any frame is presented, to show at the end that the overlay text follows the
  // frames.
  const std::string before = statistics.overlayText();
  Clock::time_point now{};
  render::RenderStats render;
  render.drawCalls = 7;
  for (int i = 0; i < 30; ++i) {
    // An even 20 ms a frame makes 1000 / 20 = 50 frames a second, with the median at the same 20
    // ms.
    now += microseconds(20'000);
    statistics.framePresented(now, render, true);
  }
  const auto lines = reported(statistics);
  EXPECT_LE(number(lines, "first_frame_ms"), number(lines, "interactive_ms"));
  const std::string text = statistics.overlayText();
  EXPECT_NE(text.find("fps 50"), std::string::npos) << text;
  EXPECT_NE(text.find("p50 20.0 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("draw calls 7"), std::string::npos) << text;
  EXPECT_NE(before, text);
}

}  // namespace
}  // namespace kv::app
