#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/HeadlessSession.h"
#include "app/Registration.h"
#include "app/RunOptions.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Splash.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// How far two pictures are apart: the largest difference of any channel between blocks of
// `block` x `block` pixels, each block averaged first.
int largestBlockDifference(const render::Image& a, const render::Image& b, int block) {
  const render::Image small = a.halvedToFit(a.width / block, a.height / block);
  const render::Image other = b.halvedToFit(b.width / block, b.height / block);
  if (small.width != other.width || small.height != other.height) return 255;
  int largest = 0;
  for (std::size_t i = 0; i < small.rgba.size(); ++i) {
    if (i % 4 == 3) continue;  // what a window keeps in alpha is never seen
    largest = std::max(largest, std::abs(int{small.rgba[i]} - int{other.rgba[i]}));
  }
  return largest;
}

// The picture a window shows from the moment it can draw until the game draws its first frame.
std::optional<render::Image> windowSplash(const RunOptions& run) {
  render::WindowOptions window;
  window.width = kWidth;
  window.height = kHeight;
  window.splash = engineOptionsFor(run, ClockSource::Platform, VideoOutput::Window).splash;
  auto backend = render::GlBackend::createWindowed(window);
  render::Image image;
  if (!backend || !backend->capture(image)) return std::nullopt;
  return image;
}

// The launch scene's first frame, drawn as a window would draw it.
std::optional<render::Image> launchScenesFirstFrame(const HeadlessRunOptions& run) {
  registerComponents();
  HeadlessSession session(run);
  if (!session.loadStartScene()) return std::nullopt;
  std::optional<render::Image> drawn;
  session.engine().render().captureNextFrame([&](const render::Image* image) {
    if (image) drawn = *image;
  });
  session.frame();
  return drawn;
}

// The window's splash is drawn before any scene exists, from the app's own description of
// the launch scene's look. When the first frame takes over, nothing may jump: the same
// background, the same star mark in the same place and size. The splash's star is baked at
// another size than the scene's, so the two are compared in blocks of 4 x 4 pixels: they are
// 2 levels apart, a mark 15 % smaller 23, moved by 8 reference pixels 63, gone 112.
TEST(SplashHandOverTest, TheLaunchScenesFirstFrameLooksLikeTheWindowsSplash) {
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  HeadlessRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  run.probeUrl = closedPort.url();
  run.width = kWidth;
  run.height = kHeight;
  run.drawOffscreen = true;

  const std::optional<render::Image> splash = windowSplash(run);
  if (!splash) GTEST_SKIP() << "no window with an OpenGL 3.3 context can be made here";
  const std::optional<render::Image> first = launchScenesFirstFrame(run);
  ASSERT_TRUE(first.has_value()) << "the launch scene drew no frame";
  ASSERT_EQ(first->width, splash->width);
  ASSERT_EQ(first->height, splash->height);

  // The background, well away from the mark, is the same colour to the level.
  for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, kHeight - 5}}) {
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(first->pixel(x, y)[channel], splash->pixel(x, y)[channel])
          << "channel " << channel << " at " << x << ", " << y;
    }
  }
  EXPECT_LE(largestBlockDifference(*splash, *first, 4), 12);
}

// Before the GL driver loads, a plain window shows the splash painted on the CPU; the GL window
// then opens over it and draws its own. The two must be the same picture, or the hand-over
// shows: the background to the level, the filtered, blended star within a level or two of
// rounding in every pixel.
TEST(SplashHandOverTest, TheSplashPaintedBeforeTheDriverLoadsIsTheWindowsSplash) {
  test::ScratchDirectory data;
  RunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  const std::optional<render::Image> drawn = windowSplash(run);
  if (!drawn) GTEST_SKIP() << "no window with an OpenGL 3.3 context can be made here";
  const render::SplashScreen splash =
      engineOptionsFor(run, ClockSource::Platform, VideoOutput::Window).splash;
  const render::Image painted =
      render::paintSplash(splash, {kWidth, kHeight}, *render::makeSplashLogo());
  ASSERT_EQ(painted.width, drawn->width);
  ASSERT_EQ(painted.height, drawn->height);

  int largest = 0;
  int logoPixels = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* a = painted.pixel(x, y);
      const uint8_t* b = drawn->pixel(x, y);
      bool logo = false;
      for (int channel = 0; channel < 3; ++channel) {
        largest = std::max(largest, std::abs(int{a[channel]} - int{b[channel]}));
        logo = logo || a[channel] != painted.pixel(0, 0)[channel];
      }
      logoPixels += logo ? 1 : 0;
    }
  }
  EXPECT_LE(largest, 2);
  // The mark is there at all: at this size it is 30 pixels across, its core and rays light
  // about 150 of them.
  EXPECT_GT(logoPixels, 100);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(painted.pixel(0, 0)[channel], drawn->pixel(0, 0)[channel]) << "channel " << channel;
  }
}

}  // namespace
}  // namespace kv::app
