/*
 * Turns raw contact, key, mouse and gamepad stick events into what one frame sees. Events change
 * the state as they arrive; beginFrame drops lifted touches, delivers postponed lifts and clears
 * the key edges, so it has to run before the new frame's events. touches_ and contacts_ are
 * parallel arrays: a slot index means the same contact in both, and only the first touchCount_
 * slots are in use.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"

namespace kv {
namespace {

bool isLifted(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

InputState::InputState(glm::ivec2 screenSize) : screenSize_(screenSize) {}

void InputState::beginFrame() {
  // Survivors move towards the front in landing order; kept never passes i, so no slot is
  // overwritten before it is read.
  int kept = 0;
  for (int i = 0; i < touchCount_; ++i) {
    const auto from = static_cast<std::size_t>(i);
    if (isLifted(touches_[from].phase)) continue;
    const auto to = static_cast<std::size_t>(kept++);
    touches_[to] = touches_[from];
    contacts_[to] = contacts_[from];
  }
  touchCount_ = kept;

  for (std::size_t i = 0; i < static_cast<std::size_t>(touchCount_); ++i) {
    Touch& touch = touches_[i];
    Contact& contact = contacts_[i];
    contact.frameStart = touch.position;
    // A touch that landed and lifted within one frame shows its lift only now. Landed at (10, 10)
    // and lifted at (14, 10), it reports a delta of (4, 0), and the next beginFrame drops it.
    if (contact.pendingLift) {
      touch.deltaPosition = contact.liftPosition - touch.position;
      touch.position = contact.liftPosition;
      touch.phase = *contact.pendingLift;
      contact.pendingLift.reset();
    } else {
      touch.deltaPosition = glm::vec2(0.0f);
      touch.phase = TouchPhase::Stationary;
    }
  }

  // Button down edges compare against this copy, so it is taken before the new frame's key events.
  heldAtFrameStart_ = held_;
  mouseScroll_ = glm::vec2(0.0f);
  wentDown_.reset();
  wentUp_.reset();
}

// A contact whose lift is recorded or pending is no longer live, so the same id can press again in
// that frame and take a second slot.
int InputState::findLive(ContactId id) const {
  for (int i = 0; i < touchCount_; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (contacts_[slot].id == id && !isLifted(touches_[slot].phase) &&
        !contacts_[slot].pendingLift) {
      return i;
    }
  }
  return -1;
}

bool InputState::hasContact(ContactId id) const {
  return findLive(id) >= 0;
}

int InputState::lowestFreeFingerId() const {
  // Lifted touches keep their ids until beginFrame drops them. With 0 and 2 taken the result is 1.
  for (int candidate = 0;; ++candidate) {
    const auto used = touches();
    if (std::none_of(used.begin(), used.end(),
                     [&](const Touch& t) { return t.fingerId == candidate; })) {
      return candidate;
    }
  }
}

void InputState::pressContact(ContactId id, glm::vec2 position, InputKind kind) {
  if (findLive(id) >= 0) {
    // A second press of a contact that is already down (a repeated platform event) is a move.
    moveContact(id, position);
    return;
  }
  // A press beyond the capacity is dropped unheard by the listener, and later moves or releases of
  // that id find nothing live.
  if (touchCount_ == kMaxTouches) return;
  const auto slot = static_cast<std::size_t>(touchCount_);
  touches_[slot] = Touch{lowestFreeFingerId(), position, glm::vec2(0.0f), TouchPhase::Began, kind};
  contacts_[slot] = Contact{id, position, std::nullopt, position};
  ++touchCount_;
  lastInputKind_ = kind;
  if (listener_) listener_->contactPressed(id, position, kind);
}

void InputState::moveContact(ContactId id, glm::vec2 position) {
  const int found = findLive(id);
  if (found < 0) return;
  if (listener_) listener_->contactMoved(id, position);
  const auto slot = static_cast<std::size_t>(found);
  Touch& touch = touches_[slot];
  touch.position = position;
  if (touch.phase == TouchPhase::Began) {
    // The frame a finger lands reports where it is now, with no movement.
    contacts_[slot].frameStart = position;
    return;
  }
  // Measured against the start of the frame, so moving away and back within a frame is still.
  touch.deltaPosition = position - contacts_[slot].frameStart;
  touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
}

void InputState::lift(int found, glm::vec2 position, TouchPhase phase) {
  const auto slot = static_cast<std::size_t>(found);
  Touch& touch = touches_[slot];
  // A touch that began this frame keeps its Began phase so that readers can see it; beginFrame
  // applies the stored lift.
  if (touch.phase == TouchPhase::Began) {
    contacts_[slot].pendingLift = phase;
    contacts_[slot].liftPosition = position;
    return;
  }
  touch.position = position;
  touch.deltaPosition = position - contacts_[slot].frameStart;
  touch.phase = phase;
}

void InputState::releaseContact(ContactId id, glm::vec2 position) {
  const int found = findLive(id);
  if (found < 0) return;
  if (listener_) listener_->contactReleased(id, position);
  lift(found, position, TouchPhase::Ended);
}

void InputState::cancelContact(ContactId id) {
  const int found = findLive(id);
  if (found < 0) return;
  if (listener_) listener_->contactCancelled(id);
  lift(found, touches_[static_cast<std::size_t>(found)].position, TouchPhase::Canceled);
}

void InputState::cancelEverything() {
  // One call covers everything: lift and releaseHeldKey below do not notify, so the listener is
  // not told of each contact and key as well.
  if (listener_) listener_->everythingCancelled();
  for (int i = 0; i < touchCount_; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (!isLifted(touches_[slot].phase) && !contacts_[slot].pendingLift) {
      lift(i, touches_[slot].position, TouchPhase::Canceled);
    }
  }
  for (int k = 0; k < kKeyCount; ++k) releaseHeldKey(static_cast<Key>(k));
  // Back at rest, the stick's next push past 0.5 names the gamepad again.
  gamepadStick_ = glm::vec2(0.0f);
}

void InputState::pressKey(Key key) {
  // Platform key repeat and duplicate presses must not make a second down edge.
  if (held_[index(key)]) return;
  held_.set(index(key));
  wentDown_.set(index(key));
  if (listener_) listener_->keyPressed(key);
  lastInputKind_ = isGamepadKey(key) ? InputKind::Gamepad : InputKind::Keyboard;
}

void InputState::setGamepadStick(glm::vec2 stick) {
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.0f);
  stick = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
  // The platform reports each axis on its own; an axis event that leaves the stick where it
  // was is no change.
  if (stick == gamepadStick_) return;
  // A stick at rest drifts a little; only a push that means something names the gamepad.
  if (glm::length(stick) > 0.5f && glm::length(gamepadStick_) <= 0.5f) {
    // Only the crossing counts: going from length 0.3 to 0.8 names the gamepad, while 0.8 to 0.9
    // does not, so a stick held over leaves a later key or mouse input as the latest.
    lastInputKind_ = InputKind::Gamepad;
  }
  gamepadStick_ = stick;
  if (listener_) listener_->gamepadStickMoved(stick);
}

void InputState::releaseKey(Key key) {
  if (releaseHeldKey(key) && listener_) listener_->keyReleased(key);
}

// Sets the up edge without telling the listener, which releaseKey and cancelEverything each do in
// their own way. False means the key was not held and nothing changed.
bool InputState::releaseHeldKey(Key key) {
  if (!held_[index(key)]) return false;
  held_.reset(index(key));
  wentUp_.set(index(key));
  return true;
}

void InputState::addMouseScroll(glm::vec2 notches) {
  mouseScroll_ += notches;
  lastInputKind_ = InputKind::Mouse;
  if (listener_) listener_->mouseScrolled(notches);
}

void InputState::setMousePosition(glm::vec2 position) {
  // A repeated position must not make the mouse the latest input.
  if (position == mousePosition_) return;
  mousePosition_ = position;
  lastInputKind_ = InputKind::Mouse;
  if (listener_) listener_->mouseMoved(position);
}

Touch InputState::getTouch(int index) const {
  if (index < 0 || index >= touchCount_) {
    log::error("input: touch index " + std::to_string(index) + " is out of range (" +
               std::to_string(touchCount_) + " touches)");
    return Touch{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
  }
  return touches_[static_cast<std::size_t>(index)];
}

// Logs an unknown name once per kind, as a query may repeat every frame.
void InputState::reportUnknown(std::string_view kind, std::string_view name) const {
  const bool reported =
      std::any_of(reportedNames_.begin(), reportedNames_.end(),
                  [&](const ReportedName& r) { return r.kind == kind && r.name == name; });
  if (reported) return;
  reportedNames_.push_back(ReportedName{kind, std::string(name)});
  log::error("input: unknown " + std::string(kind) + " \"" + std::string(name) + "\"");
}

std::optional<Key> InputState::resolveKey(std::string_view name) const {
  const std::optional<Key> key = keyFromName(name);
  if (!key) reportUnknown("key", name);
  return key;
}

std::span<const Key> InputState::resolveButton(std::string_view name) const {
  const std::span<const Key> keys = bindings_.keysOf(name);
  if (keys.empty()) reportUnknown("button", name);
  return keys;
}

bool InputState::any(const KeyBits& bits, std::span<const Key> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](Key key) { return bits[index(key)]; });
}

bool InputState::getKey(std::string_view name) const {
  const std::optional<Key> key = resolveKey(name);
  return key && getKey(*key);
}

bool InputState::getKeyDown(std::string_view name) const {
  const std::optional<Key> key = resolveKey(name);
  return key && getKeyDown(*key);
}

bool InputState::getKeyUp(std::string_view name) const {
  const std::optional<Key> key = resolveKey(name);
  return key && getKeyUp(*key);
}

bool InputState::getButton(std::string_view name) const {
  return any(held_, resolveButton(name));
}

bool InputState::getButtonDown(std::string_view name) const {
  const std::span<const Key> keys = resolveButton(name);
  // Several keys can work one button: with one held since the last frame, pressing another gives
  // no second down edge. Nor does releasing and pressing the same key again within a frame.
  return !any(heldAtFrameStart_, keys) && any(wentDown_, keys);
}

bool InputState::getButtonUp(std::string_view name) const {
  const std::span<const Key> keys = resolveButton(name);
  // The button goes up only when none of its keys is still held. A tap within one frame reports
  // both down and up.
  return any(wentUp_, keys) && !any(held_, keys);
}

}  // namespace kv
