#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputMapper.h"

union SDL_Event;

namespace kv {

// The input of the running engine: the frame's InputState, the desktop mapping of platform
// events and the scripted source for tests and the autopilot. The static `Input` queries read
// the current one.
//
// Platform events are polled between frames, but the state only takes reports after its
// frame has begun (beginning a frame clears the last frame's edges). So handle() keeps the
// events, and beginFrame() starts the frame and then replays them, followed by what the script
// did, in that order.
class InputSystem {
 public:
  // Events kept between two frames; more than this many in one frame are dropped (and logged
  // once per frame), since nothing a player does produces that many.
  static constexpr int kMaxPendingEvents = 256;

  explicit InputSystem(glm::ivec2 screenSize = {1280, 720});
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem& current();
  static bool hasCurrent();

  InputState& state() { return state_; }
  const InputState& state() const { return state_; }
  SdlInputMapper& mapper() { return mapper_; }
  ScriptedInput& scripted() { return scripted_; }

  // Screen size in pixels (the drawable size of the window).
  void setScreenSize(glm::ivec2 size) { state_.setScreenSize(size); }
  // Hands a platform event to the next frame.
  void handle(const SDL_Event& event);

  // Called by the engine at the start of every frame, before any game code runs.
  void beginFrame();

 private:
  InputState state_;
  SdlInputMapper mapper_;
  ScriptedInput scripted_{state_};
  std::vector<SDL_Event> pending_;
  bool overflowReported_ = false;
};

}  // namespace kv
