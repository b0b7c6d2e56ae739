#pragma once

#include "app/autopilot/Gunnery.h"
#include "app/autopilot/LanePlanner.h"
#include "app/autopilot/Surroundings.h"
#include "engine/math/Math.h"

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

namespace game {
class PlayerController;
}

namespace kv::app {

class RunSummary;

// A scripted player. Every frame, before the engine runs it, it looks at the scene and moves
// its fingers through the scripted input source exactly as a player would: it taps through the
// home and retry screens (continuing once per run, then starting a new run), and during a run
// it keeps a finger on the drag plane, steering into the lane the LanePlanner chooses (clear
// of what would hit the ship, lined up with enemies its guns kill in time, over coins), and
// boosts with a second finger when the tank is full and the way ahead is clear, or to get out
// of a corner it cannot steer out of.
class Autopilot {
 public:
  explicit Autopilot(Engine& engine, bool flying = true);

  // Plays the next frame while it flies; does nothing otherwise.
  void beforeFrame();
  // Switched off, it lets go of every finger it holds and waits to be switched on again.
  void setFlying(bool flying);
  bool flying() const { return flying_; }
  // Adds what the pilot saw to a run's summary.
  void report(RunSummary& summary) const;

  int deaths() const { return deaths_; }
  int resumes() const { return resumes_; }
  int runs() const { return runs_; }

 private:
  enum class Finger { Steer = 0, Boost = 1, Tap = 2 };

  // The ship's controller while the player flies it (not behind the home screen, not dying).
  game::PlayerController* flyingShip() const;
  void watchForDeath();
  void liftFingers();
  void tapScreens();
  bool tapObject(const SceneObject& button);

  void fly(game::PlayerController& ship);
  ShipState readShip(const game::PlayerController& ship);
  // Where the ship's shots leave the screen, seen through the game camera.
  float shotReach() const;
  void steerTo(float lane);
  void decideBoost(const LanePlan& plan, const ShipState& ship);
  bool mayLetGoOfBoost(const LanePlan& plan, ShipState ship);
  void press(Finger finger, Vec2 position);
  void lift(Finger finger);

  Engine& engine_;
  bool flying_;
  Surroundings surroundings_;
  Gunnery guns_;
  LanePlanner planner_;
  Vec3 hullHalfSize_{1.55f, 0.6f, 1.5f};  // the default ship's, until its collider is read
  Vec2 steeringPoint_{0.0f};
  bool steering_ = false;
  bool boosting_ = false;
  bool tapDown_ = false;
  bool wasDying_ = false;
  bool resumedThisRun_ = false;
  int framesOnScreen_ = 0;
  int wiggle_ = 0;
  int deaths_ = 0;
  int resumes_ = 0;
  int runs_ = 0;
};

}  // namespace kv::app
