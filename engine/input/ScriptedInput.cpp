/*
 * Records scripted calls as events in a fixed array and plays them into the InputState when
 * apply() runs, so a call has no effect on the state until then. Named keys and buttons are
 * resolved to a Key when the call is made, while whether a touch lands or moves is settled during
 * playback. Each event carries all fields, but playback reads only those its kind needs; the
 * Key::Space and zero positions passed below are fillers.
 */
#include "engine/input/ScriptedInput.h"

#include <string>

#include "engine/core/Log.h"

namespace kv {

bool ScriptedInput::validFinger(int finger) const {
  if (finger >= 0 && finger < kMaxFingers) return true;
  log::error("scripted input: finger " + std::to_string(finger) + " is outside 0.." +
             std::to_string(kMaxFingers - 1));
  return false;
}

void ScriptedInput::push(const Event& event) {
  if (eventCount_ == kMaxEventsPerFrame) {
    log::error("scripted input: more than " + std::to_string(kMaxEventsPerFrame) +
               " events in one frame; the rest are dropped");
    return;
  }
  // Stored at the old count, then counted, so events_[0 .. eventCount_) is what waits for apply(),
  // in call order.
  events_[static_cast<std::size_t>(eventCount_++)] = event;
}

void ScriptedInput::touch(int finger, glm::vec2 position, InputKind kind) {
  if (!validFinger(finger)) return;
  push(Event{Kind::Touch, finger, Key::Space, position, kind});
  // Updated at the call and not in apply(), so a lift(finger) later in the same frame already sees
  // the new position.
  lastPosition_[static_cast<std::size_t>(finger)] = position;
}

void ScriptedInput::lift(int finger) {
  // The finger is checked before it indexes lastPosition_; the overload called here checks again
  // for its direct callers.
  if (validFinger(finger)) lift(finger, lastPosition_[static_cast<std::size_t>(finger)]);
}

void ScriptedInput::lift(int finger, glm::vec2 position) {
  if (!validFinger(finger)) return;
  push(Event{Kind::Release, finger, Key::Space, position});
  lastPosition_[static_cast<std::size_t>(finger)] = position;
}

void ScriptedInput::cancel(int finger) {
  if (validFinger(finger)) push(Event{Kind::Cancel, finger, Key::Space, glm::vec2(0.0f)});
}

void ScriptedInput::cancelEverything() {
  push(Event{Kind::CancelAll, 0, Key::Space, glm::vec2(0.0f)});
}

void ScriptedInput::pressKey(Key key) {
  push(Event{Kind::KeyDown, 0, key, glm::vec2(0.0f)});
}

void ScriptedInput::releaseKey(Key key) {
  push(Event{Kind::KeyUp, 0, key, glm::vec2(0.0f)});
}

void ScriptedInput::pressKey(std::string_view name) {
  if (const std::optional<Key> key = keyFromName(name)) {
    pressKey(*key);
  } else {
    log::error("scripted input: unknown key \"" + std::string(name) + "\"");
  }
}

void ScriptedInput::releaseKey(std::string_view name) {
  if (const std::optional<Key> key = keyFromName(name)) {
    releaseKey(*key);
  } else {
    log::error("scripted input: unknown key \"" + std::string(name) + "\"");
  }
}

// The bindings are read at each call, so a press and its release reach the same key only while the
// button's first binding stays the same.
std::optional<Key> ScriptedInput::firstKeyOf(std::string_view button) const {
  const std::span<const Key> keys = input_.bindings().keysOf(button);
  if (keys.empty()) {
    log::error("scripted input: unknown button \"" + std::string(button) + "\"");
    return std::nullopt;
  }
  return keys.front();
}

void ScriptedInput::pressButton(std::string_view button) {
  if (const std::optional<Key> key = firstKeyOf(button)) pressKey(*key);
}

void ScriptedInput::releaseButton(std::string_view button) {
  if (const std::optional<Key> key = firstKeyOf(button)) releaseKey(*key);
}

void ScriptedInput::moveMouse(glm::vec2 position) {
  push(Event{Kind::Mouse, 0, Key::Space, position});
}

void ScriptedInput::scrollMouse(glm::vec2 notches) {
  push(Event{Kind::Scroll, 0, Key::Space, notches});
}

void ScriptedInput::moveStick(glm::vec2 stick) {
  push(Event{Kind::Stick, 0, Key::Space, stick});
}

void ScriptedInput::apply() {
  for (int i = 0; i < eventCount_; ++i) {
    const Event& event = events_[static_cast<std::size_t>(i)];
    // The Script source goes into the id along with the number, so a scripted finger 0 is told
    // apart from a contact 0 of another source.
    const ContactId id{ContactSource::Script, event.finger};
    switch (event.kind) {
      case Kind::Touch:
        // A mouse button is held where the pointer is, as on a desktop.
        if (event.madeBy == InputKind::Mouse) input_.setMousePosition(event.position);
        // Decided here rather than when scripted, so a finger the input cancelled (focus loss)
        // lands again instead of moving a contact that no longer exists.
        if (input_.hasContact(id)) {
          // Two touches of finger 0 in one frame, at (100, 50) and then (120, 50), land it at the
          // first position and move it to the second, because the first event has already been
          // applied when the second asks.
          input_.moveContact(id, event.position);
        } else {
          input_.pressContact(id, event.position, event.madeBy);
        }
        break;
      case Kind::Release:
        input_.releaseContact(id, event.position);
        break;
      case Kind::Cancel:
        input_.cancelContact(id);
        break;
      // Only what was applied before this is undone; a touch or key press queued after it still
      // takes effect in the same frame.
      case Kind::CancelAll:
        input_.cancelEverything();
        break;
      case Kind::KeyDown:
        input_.pressKey(event.key);
        break;
      case Kind::KeyUp:
        input_.releaseKey(event.key);
        break;
      case Kind::Scroll:
        input_.addMouseScroll(event.position);
        break;
      case Kind::Mouse:
        input_.setMousePosition(event.position);
        break;
      case Kind::Stick:
        input_.setGamepadStick(event.position);
        break;
    }
  }
  // Resetting the count is enough to empty the queue, as push() overwrites the old entries.
  eventCount_ = 0;
}

}  // namespace kv
