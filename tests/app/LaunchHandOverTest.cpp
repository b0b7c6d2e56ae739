/*
 * Draws the first frame of the launch scene offscreen, in a wide and a tall shape, and compares
 * every pixel with the background colour of the window's splash. Both sides come from the same run
 * options, so a change to either the scene or the splash shows up as differing pixels. Where no
 * frame can be captured the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/StartScene.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

struct WindowShape {
  const char* name;
  int width;
  int height;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of WindowShape;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const WindowShape& shape, std::ostream* out) {
  *out << shape.name;
}

class LaunchHandOverTest : public ::testing::TestWithParam<WindowShape> {};

// The window shows the splash until the launch scene draws; that first frame must look exactly
// like the splash, or the player sees the picture jump as the game takes over.
TEST_P(LaunchHandOverTest, TheLaunchScenesFirstFrameIsTheSplash) {
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  RunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  // Nothing listens on this local port, so the outcome does not hang on the machine's network.
  run.probeUrl = closedPort.url();
  run.width = GetParam().width;
  run.height = GetParam().height;
  const glm::vec4 splash =
      engineOptionsFor(run, ClockSource::Virtual, VideoOutput::Window).splash.background;
  Engine engine(engineOptionsFor(run, ClockSource::Virtual, VideoOutput::Offscreen));
  ASSERT_TRUE(loadStartScene(engine.world(), ""));
  // Exactly one step, since later frames may already have moved away from the splash.
  engine.step();
  render::Image frame;
  if (!engine.render().backend().capture(frame)) {
    GTEST_SKIP() << "no offscreen OpenGL 3.3 context can be made here";
  }
  ASSERT_EQ(frame.width, run.width);
  ASSERT_EQ(frame.height, run.height);
  int differing = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* pixel = frame.pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        // One level of rounding is allowed: a channel of 0.2 is 51, so 50 to 52 pass. Alpha is
        // left out, and the break counts a pixel once however many of its channels differ.
        if (std::abs(pixel[c] - static_cast<int>(std::lround(splash[c] * 255.0f))) > 1) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the first frame that are not the splash's colour";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LaunchHandOverTest,
                         ::testing::Values(WindowShape{"Landscape", 320, 180},
                                           WindowShape{"Portrait", 150, 200}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kv::app
