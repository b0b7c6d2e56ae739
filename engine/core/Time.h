#pragma once

#include <cstdint>

namespace kv {

// The clocks of the world being run. Scaled time follows the time scale (0 freezes it);
// unscaled and real time do not. During fixed updates deltaTime() is the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  // Scaled seconds since the world started (during fixed updates: the fixed-step clock).
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static std::uint64_t frameCount();
  // The longest a single frame may count for, in seconds.
  static float maximumDeltaTime();
  // Frames per second the platform loop aims for; 0 or below means as fast as it can.
  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);
  static bool inFixedStep();
};

// The state behind Time, owned by the world.
struct Clock {
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaximumFrame = 0.333f;

  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  double time = 0.0;
  double fixedTime = 0.0;
  double unscaledTime = 0.0;
  double realTime = 0.0;
  double fixedAccumulator = 0.0;
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;

  // Starts a frame that took `realSeconds` of the platform clock (or the virtual clock).
  // Returns how many fixed steps the frame runs.
  int beginFrame(double realSeconds);
};

}  // namespace kv
