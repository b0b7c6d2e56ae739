#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/AnimatorColorBinding.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"

namespace kv {

class AnimatorSystem;

// Plays named states (keyframe clips, see AnimatorState) on its object, one at a time, on
// scaled time times its own speed, and moves between them by transitions (see
// AnimatorTransition). In data:
//   { "type": "Animator", "entry": "idle", "speed": 1,
//     "states": [ { "name": "idle", ... }, { "name": "hit", ... } ],
//     "transitions": [ { "from": "any", "trigger": "hit", "to": "hit" },
//                      { "from": "hit", "to": "idle" } ] }
//
// Each time the animator goes live it starts over in the entry state (no entry: no state until
// play() or a transition from "any"); going dormant forgets the state and the set triggers.
// While time stands still for it (speed 0, or time scale 0) nothing happens: no time passes,
// no transition is taken and the pose is left as it is. A state that does not loop stops
// writing the pose once it has reached its end, so other code may move the object after it.
class Animator : public Component {
  KV_COMPONENT(Animator)
 public:
  Animator() = default;
  // A copy has the states and transitions, not where the original is in them.
  Animator(const Animator& other);

  static void describe(FieldList& fields);
  // Filled in by the module that owns renderers; see AnimatorColorBinding.
  static void setColorBinding(const AnimatorColorBinding& binding);

  // Starts `state` from its beginning (also when it is the current one) and poses the object
  // at once. An unknown state is reported once and changes nothing.
  void play(Name state);
  // Sets a trigger; it stays set until a transition from the current state (or "any") uses it
  // on a later animator step, or until resetTrigger. A trigger no transition uses is reported
  // once.
  void setTrigger(Name trigger);
  void resetTrigger(Name trigger);

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // The state being played; empty when there is none.
  Name currentState() const;
  // Seconds into the current state (within one cycle for a looping state).
  float stateTime() const { return time_; }
  // Whether a state plays and has not reached its end (a looping state never does).
  bool isPlaying() const { return current_ >= 0 && !finished_; }

  // One animator step of `deltaTime` scaled seconds; the animator system calls it every frame.
  void advance(float deltaTime);

 protected:
  void onLive() override;
  void onDormant() override;

 private:
  friend class AnimatorSystem;

  // A transition with its states and trigger looked up: -1 is "any" (from) or none (trigger).
  struct Link {
    int from = -1;
    int to = 0;
    int trigger = -1;
  };
  static constexpr int kMaxTriggers = 64;

  void resolve();
  int stateIndex(Name name) const;
  int triggerIndex(Name name) const;
  void enter(int state);
  bool takeTriggeredTransition();
  void takeEndTransition();
  void pose(const AnimatorState& state, float time);
  void report(const std::string& problem) const;

  // Shared by every copy: copies of a template (coins, enemies) are made all through play.
  SharedList<AnimatorState> states_;
  SharedList<AnimatorTransition> transitions_;
  Name entry_;
  float speed_ = 1.0f;

  bool resolved_ = false;
  FramePoolVector<Link> links_;
  FramePoolVector<Name> triggers_;  // distinct trigger names; bit i of pending_ is triggers_[i]
  std::uint64_t pending_ = 0;
  int current_ = -1;
  float time_ = 0.0f;
  bool finished_ = false;
  RefBase colorTarget_;
  AnimatorSystem* system_ = nullptr;
  int liveIndex_ = -1;  // position in the animator system's live list
};

}  // namespace kv
