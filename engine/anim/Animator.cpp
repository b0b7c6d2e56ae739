/*
 * Runs a small state machine that poses one object from keyframes. Going live resolves the data's
 * names to indices, joins the animator system and enters the entry state. Each step then takes a
 * triggered transition if one fits, moves time on, writes the pose and, at the end of a state that
 * does not loop, looks for a transition without a trigger. Set triggers are bits of one 64-bit
 * word. Colours are written through a binding shared by all animators, so no renderer type is
 * needed here.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace kv {
namespace {

AnimatorColorBinding& colorBinding() {
  static AnimatorColorBinding binding;
  return binding;
}

template <class V>
V sample(const std::vector<Keyframe<V>>& track, float time) {
  return sampleKeyframes(std::span<const Keyframe<V>>(track), time);
}

}  // namespace

// The links, the trigger list and the resolved flag keep their defaults, so a copy resolves for
// itself when it first goes live or is given a trigger.
Animator::Animator(const Animator& other)
    : Component(other),
      states_(other.states_),
      transitions_(other.transitions_),
      entry_(other.entry_),
      speed_(other.speed_) {}

void Animator::describe(FieldList& fields) {
  fields.add<&Animator::states_>("states")
      .add<&Animator::transitions_>("transitions")
      .add<&Animator::entry_>("entry")
      .add<&Animator::speed_>("speed");
}

void Animator::setColorBinding(const AnimatorColorBinding& binding) {
  colorBinding() = binding;
}

void Animator::report(const std::string& problem) const {
  std::string line = "animator on " + object().name().str() + ": " + problem;
  if (AnimatorSystem::hasCurrent()) {
    AnimatorSystem::current().reportOnce(std::move(line));
  } else {
    // With no animator system to remember earlier reports, a repeated problem is logged each time.
    log::error(line);
  }
}

int Animator::stateIndex(Name name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::triggerIndex(Name name) const {
  for (std::size_t i = 0; i < triggers_.size(); ++i) {
    if (triggers_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Looks the transitions' names up once, so that steps compare indices. The data is checked
// here rather than when it is read because a transition names states of another field.
void Animator::resolve() {
  resolved_ = true;
  // stateIndex returns the first match: with idle, hit, idle, the state at i = 2 gets 0 back and
  // is reported as a duplicate. Name lookups do not reach that later state.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == AnimatorTransition::kAnyState) {
      report("no state can be called \"any\"");
    } else if (stateIndex(states_[i].name) != static_cast<int>(i)) {
      report("two states are called \"" + states_[i].name.str() + "\"");
    }
  }
  if (!entry_.empty() && stateIndex(entry_) < 0) {
    report("the entry state \"" + entry_.str() + "\" is not one of its states");
  }
  links_.clear();
  triggers_.clear();
  for (const AnimatorTransition& transition : transitions_) {
    Link link;
    const bool fromAny = transition.from == AnimatorTransition::kAnyState;
    link.from = fromAny ? -1 : stateIndex(transition.from);
    link.to = stateIndex(transition.to);
    // An unknown `from` must not be stored, since its -1 would read as "any" in the link.
    if ((!fromAny && link.from < 0) || link.to < 0) {
      report("the transition from \"" + transition.from.str() + "\" to \"" + transition.to.str() +
             "\" names a state it does not have");
      continue;
    }
    if (!transition.trigger.empty()) {
      link.trigger = triggerIndex(transition.trigger);
      if (link.trigger < 0) {
        // pending_ has 64 bits, so a transition that needs a 65th distinct trigger is dropped;
        // later ones that reuse a known trigger are still kept.
        if (triggers_.size() == kMaxTriggers) {
          report("more than " + std::to_string(kMaxTriggers) + " triggers");
          continue;
        }
        link.trigger = static_cast<int>(triggers_.size());
        triggers_.push_back(transition.trigger);
      }
    }
    links_.push_back(link);
  }
}

void Animator::onLive() {
  if (!resolved_) resolve();
  if (AnimatorSystem::hasCurrent()) {
    system_ = &AnimatorSystem::current();
    system_->add(*this);
  }
  // A play() made before going live has already chosen a state, which the entry state must not
  // replace.
  if (current_ < 0 && !entry_.empty()) {
    if (const int entry = stateIndex(entry_); entry >= 0) enter(entry);
  }
}

void Animator::onDormant() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
  current_ = -1;
  pending_ = 0;
  finished_ = false;
}

Name Animator::currentState() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : Name();
}

void Animator::play(Name state) {
  const int index = stateIndex(state);
  if (index < 0) return report("there is no state \"" + state.str() + "\"");
  enter(index);
}

void Animator::setTrigger(Name trigger) {
  // A trigger may be set before the object first goes live, while triggers_ is still empty.
  if (!resolved_) resolve();
  const int index = triggerIndex(trigger);
  if (index < 0) return report("no transition uses the trigger \"" + trigger.str() + "\"");
  // The shifted one must be 64 bits wide because index can reach 63.
  pending_ |= std::uint64_t{1} << index;
}

void Animator::resetTrigger(Name trigger) {
  if (!resolved_) resolve();
  if (const int index = triggerIndex(trigger); index >= 0) pending_ &= ~(std::uint64_t{1} << index);
}

void Animator::enter(int state) {
  current_ = state;
  time_ = 0.0f;
  finished_ = false;
  const AnimatorState& entered = states_[static_cast<std::size_t>(state)];
  const AnimatorColorBinding& binding = colorBinding();
  if (!entered.color.empty() && binding.find) colorTarget_ = RefBase(binding.find(object()));
  pose(entered, 0.0f);
}

bool Animator::takeTriggeredTransition() {
  // Data order decides between fitting links, and one call takes at most one. With bits 0 and 1
  // set (pending_ = 3), using bit 0 leaves 2 for a later step.
  for (const Link& link : links_) {
    if (link.trigger < 0 || !((pending_ >> link.trigger) & 1u)) continue;
    if (link.from >= 0 && link.from != current_) continue;
    pending_ &= ~(std::uint64_t{1} << link.trigger);
    enter(link.to);
    return true;
  }
  return false;
}

void Animator::takeEndTransition() {
  for (const Link& link : links_) {
    if (link.trigger < 0 && (link.from < 0 || link.from == current_)) return enter(link.to);
  }
}

void Animator::advance(float deltaTime) {
  const float step = deltaTime * speed_;
  if (step == 0.0f) return;
  // Comes before the finished_ test so that a trigger can still lead out of a state that has
  // ended.
  if (pending_ != 0) takeTriggeredTransition();
  if (current_ < 0 || finished_) return;
  const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
  time_ += step;
  bool ended = false;
  if (state.loop) {
    // With length 2, time 2.25 wraps to 0.25. fmod keeps the sign, so -0.5 is lifted to 1.5 below.
    // A zero length is kept out because fmod would give NaN.
    time_ = state.length > 0.0f ? std::fmod(time_, state.length) : 0.0f;
    if (time_ < 0.0f) time_ += state.length;
  } else if (time_ >= state.length) {
    // Time past the end is dropped, not carried into the next state.
    time_ = state.length;
    ended = true;
  } else if (time_ < 0.0f) {
    // Playing backwards halts at the start, which does not count as an end.
    time_ = 0.0f;
  }
  pose(state, time_);
  if (ended) {
    // Must be set before the transition: enter() clears it for the new state, which would
    // otherwise never advance.
    finished_ = true;
    takeEndTransition();
  }
}

void Animator::pose(const AnimatorState& state, float time) {
  Transform& moved = transform();
  // An empty track leaves its part of the transform as it was, including what an earlier state
  // wrote.
  if (!state.position.empty()) moved.setLocalPosition(sample(state.position, time));
  if (!state.rotation.empty()) moved.setLocalEulerAngles(sample(state.rotation, time));
  if (!state.scale.empty()) moved.setLocalScale(sample(state.scale, time));
  if (!state.color.empty()) {
    const AnimatorColorBinding& binding = colorBinding();
    if (auto* target = static_cast<Component*>(colorTarget_.entity());
        target && binding.access.set) {
      binding.access.set(*target, state.colorIndex, sample(state.color, time));
    }
  }
}

}  // namespace kv
