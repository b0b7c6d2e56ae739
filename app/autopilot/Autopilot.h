#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {
class Collider;
class Engine;
class SceneObject;
}  // namespace kv

namespace kv::app {

class RunSummary;

// A scripted player. Every frame, before the engine runs it, it looks at the scene and moves
// its fingers through the scripted input source exactly as a player would: it taps through the
// home and retry screens (continuing once per run, then starting a new run), and during a run
// it keeps a finger on the drag plane, steering into the lane with the least danger ahead,
// towards coins and lined up with distant enemies.
class Autopilot {
 public:
  explicit Autopilot(Engine& engine);

  void beforeFrame();
  // Adds what the pilot saw to a run's summary.
  void report(RunSummary& summary) const;

  int deaths() const { return deaths_; }
  int resumes() const { return resumes_; }
  int runs() const { return runs_; }

 private:
  enum class Finger { Steer = 0, Boost = 1, Tap = 2 };

  void tapScreens();
  bool tapObject(const SceneObject& button);
  void fly(SceneObject& ship);
  // Something in the way, as seen this frame: where it is, how it moves, and the stretch of the
  // lane it sweeps while it passes the ship.
  struct Threat {
    RefBase collider;
    Vec3 center{0.0f};
    Vec3 velocity{0.0f};
    float arrives = 0.0f;  // seconds until it reaches the ship's span along x
    float zLow = 0.0f;     // the lane it covers while beside the ship
    float zHigh = 0.0f;
    bool enemy = false;
    bool coin = false;
  };

  float chooseLane(const Vec3& shipPosition);
  void seeThreats(const Vec3& shipPosition);
  float laneScore(float lane, const Vec3& shipPosition) const;
  void press(Finger finger, Vec2 position);
  void lift(Finger finger);
  void watchForDeath();

  Engine& engine_;
  std::vector<Collider*> nearby_;
  std::vector<Threat> threats_;
  std::vector<Threat> previousThreats_;
  bool steering_ = false;
  bool boosting_ = false;
  bool tapDown_ = false;
  bool wasDying_ = false;
  bool resumedThisRun_ = false;
  int framesOnScreen_ = 0;
  int wiggle_ = 0;
  int threatsAhead_ = 0;
  float lane_ = 0.0f;  // the lane steered for
  int deaths_ = 0;
  int resumes_ = 0;
  int runs_ = 0;
};

}  // namespace kv::app
