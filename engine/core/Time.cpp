/*
 * Turns the real length of a frame into scaled and unscaled clocks and a number of fixed steps,
 * and answers the static time queries from the current world's clock. Inside a fixed step,
 * deltaTime and time switch to the fixed-step values.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace kv {

int Clock::beginFrame(double realSeconds) {
  realTime += realSeconds;
  // Only realTime takes the full length. A frame of 0.5 s counts as 0.333 s elsewhere, which at
  // time scale 1 and an empty accumulator gives 16 steps.
  unscaledDeltaTime = static_cast<float>(std::min(realSeconds, double{kMaximumFrame}));
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  ++frameCount;
  fixedAccumulator += deltaTime;
  int steps = 0;
  // A small tolerance keeps a frame of exactly n fixed steps from losing one to rounding.
  while (fixedAccumulator + 1e-7 >= kFixedStep) {
    fixedAccumulator -= kFixedStep;
    ++steps;
  }
  // The tolerance can leave a tiny negative remainder, which is dropped here.
  fixedAccumulator = std::max(fixedAccumulator, 0.0);
  return steps;
}

namespace {
Clock& clock() {
  return World::current().clock();
}
}  // namespace

float Time::deltaTime() {
  return clock().inFixedStep ? Clock::kFixedStep : clock().deltaTime;
}
float Time::unscaledDeltaTime() {
  return clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return Clock::kFixedStep;
}
float Time::timeScale() {
  return clock().timeScale;
}
void Time::setTimeScale(float scale) {
  clock().timeScale = std::max(scale, 0.0f);
}
double Time::time() {
  return clock().inFixedStep ? clock().fixedTime : clock().time;
}
double Time::unscaledTime() {
  return clock().unscaledTime;
}
double Time::realtimeSinceStartup() {
  return clock().realTime;
}
std::uint64_t Time::frameCount() {
  return clock().frameCount;
}
float Time::maximumDeltaTime() {
  return Clock::kMaximumFrame;
}
int Time::targetFrameRate() {
  return clock().targetFrameRate;
}
void Time::setTargetFrameRate(int framesPerSecond) {
  clock().targetFrameRate = framesPerSecond;
}
bool Time::inFixedStep() {
  return clock().inFixedStep;
}

}  // namespace kv
