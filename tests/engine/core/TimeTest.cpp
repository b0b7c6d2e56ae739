#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

// Fixed steps per frame for a run of frames of one length at one time scale.
TEST(Clock, FixedStepsComeFromTheAccumulatedScaledTime) {
  struct Case {
    const char* name;
    double frameSeconds;
    float timeScale;
    int frames;
    std::vector<int> firstSteps;  // steps of the first frames
    int totalSteps;
  };
  const Case cases[] = {
      // 90 frames of 1/90 s are one second: 50 steps of 0.02 s, never more than one a frame.
      {"virtual clock", 1.0 / 90.0, 1.0f, 90, {0, 1, 0, 1, 0, 1, 0, 1, 1}, 50},
      {"one step a frame", 0.02, 1.0f, 10, {1, 1, 1, 1}, 10},
      {"two and a half", 0.05, 1.0f, 4, {2, 3, 2, 3}, 10},
      {"half speed", 0.02, 0.5f, 10, {0, 1, 0, 1}, 5},
      {"frozen", 0.02, 0.0f, 10, {0, 0, 0, 0}, 0},
      // A long frame counts for at most 0.333 s: 16 steps, the rest carried over.
      {"capped", 1.0, 1.0f, 3, {16, 17, 16}, 49},
  };
  for (const Case& c : cases) {
    Clock clock;
    clock.timeScale = c.timeScale;
    std::vector<int> steps;
    for (int i = 0; i < c.frames; ++i) steps.push_back(clock.beginFrame(c.frameSeconds));
    const std::vector<int> first(steps.begin(), steps.begin() + c.firstSteps.size());
    EXPECT_EQ(first, c.firstSteps) << c.name;
    EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), c.totalSteps) << c.name;
    if (c.frameSeconds < Clock::kFixedStep) {
      for (int s : steps) EXPECT_LE(s, 1) << c.name;
    }
  }
}

TEST(Clock, KeepsScaledUnscaledAndRealTime) {
  Clock clock;
  clock.beginFrame(0.25);
  clock.timeScale = 0.0f;
  clock.beginFrame(0.25);
  clock.timeScale = 2.0f;
  clock.beginFrame(1.0);  // capped for game time, not for real time
  EXPECT_EQ(clock.frameCount, 3u);
  EXPECT_FLOAT_EQ(clock.deltaTime, 0.666f);
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime, 0.333f);
  EXPECT_DOUBLE_EQ(clock.time, 0.25 + 0.0 + double{0.666f});
  EXPECT_NEAR(clock.unscaledTime, 0.25 + 0.25 + 0.333, 1e-6);
  EXPECT_DOUBLE_EQ(clock.realTime, 1.5);
}

// What the hooks read from Time during fixed and frame updates.
class TimeReader : public Behaviour {
  KV_BEHAVIOUR(TimeReader)
 public:
  std::vector<float> fixedDeltas, frameDeltas;
  std::vector<double> fixedTimes, frameTimes;

 private:
  void fixedUpdate() override {
    EXPECT_TRUE(Time::inFixedStep());
    fixedDeltas.push_back(Time::deltaTime());
    fixedTimes.push_back(Time::time());
  }
  void update() override {
    EXPECT_FALSE(Time::inFixedStep());
    frameDeltas.push_back(Time::deltaTime());
    frameTimes.push_back(Time::time());
  }
};

struct TimeInHooks : test::EngineFixture {};

TEST_F(TimeInHooks, FixedUpdatesSeeTheFixedStepAndFrameUpdatesTheFrame) {
  auto* reader = world().createObject("Reader")->addComponent<TimeReader>();
  frame(0.05);  // two steps
  frame(0.05);  // three steps
  EXPECT_EQ(reader->fixedDeltas, std::vector<float>(5, 0.02f));
  ASSERT_EQ(reader->fixedTimes.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(reader->fixedTimes[i], 0.02 * static_cast<double>(i + 1), 1e-6);
  }
  EXPECT_EQ(reader->frameDeltas, (std::vector<float>{0.05f, 0.05f}));
  EXPECT_NEAR(reader->frameTimes[1], 0.1, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2u);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.333f);

  Time::setTimeScale(-1.0f);  // negative scales are not a thing: clamped to a stop
  EXPECT_EQ(Time::timeScale(), 0.0f);
  frame(0.05);
  EXPECT_EQ(reader->fixedDeltas.size(), 5u);
  EXPECT_EQ(reader->frameDeltas.back(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
}

}  // namespace
}  // namespace kv
