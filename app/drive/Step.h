#pragma once

#include <memory>
#include <string>
#include <utility>

namespace kv {
class Engine;
}

namespace kv::app {
class Autopilot;
class ReplayRecorder;
}  // namespace kv::app

namespace kv::app::drive {

// What a step acts on: the running game and the scripted player that may fly it, and the
// replay being recorded (null when none is), which hears what a step gives the player.
struct DriveContext {
  Engine& engine;
  Autopilot& pilot;
  ReplayRecorder* recorder = nullptr;
};

// Where a step stands after its turn before a frame.
class StepOutcome {
 public:
  enum class State { Running, Held, Failed };

  // The step needs the next frame to run before it goes on.
  static StepOutcome running() { return StepOutcome(State::Running, {}); }
  static StepOutcome held() { return StepOutcome(State::Held, {}); }
  // `why` follows the step's text on the "not ok" line.
  static StepOutcome failed(std::string why) { return StepOutcome(State::Failed, std::move(why)); }

  State state() const { return state_; }
  const std::string& why() const { return why_; }

 private:
  StepOutcome(State state, std::string why) : state_(state), why_(std::move(why)) {}

  State state_;
  std::string why_;
};

// One line of a driver script, made when the script is read and run once. The driver calls
// advance() before each frame from the step's turn on, until it held or failed; a step that
// held lets the next one go before the same frame.
class Step {
 public:
  virtual ~Step() = default;
  virtual StepOutcome advance(DriveContext& context) = 0;
  // Whether the step acts before the first frame (a replay's first input), rather than after it
  // like every other step.
  virtual bool dueBeforeFirstFrame() const { return false; }
};

using StepPtr = std::unique_ptr<Step>;

}  // namespace kv::app::drive
