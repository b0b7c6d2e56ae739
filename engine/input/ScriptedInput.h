#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/input/InputState.h"
#include "engine/input/Key.h"

namespace kv {

// Input from a script: tests and the autopilot put fingers down, move and lift them and press
// keys, and apply() hands what happened to the InputState as the contact and key calls real
// input makes, in the same order. Calls made at any time during a frame show up in the next
// frame's queries, just as a platform event arriving during a frame does.
//
// Fingers are numbered by the script (0 .. kMaxFingers - 1); the touch's fingerId and index are
// assigned by the InputState exactly as for a real finger.
class ScriptedInput {
 public:
  static constexpr int kMaxFingers = InputState::kMaxTouches;
  // More calls than this between two frames are dropped (and logged). A replay hands over
  // every call a frame of a recorded session made, and a fast mouse makes a few per event.
  static constexpr int kMaxEventsPerFrame = 256;

  explicit ScriptedInput(InputState& input) : input_(input) {}

  // Puts a finger down at a position, or moves it there when it is already down. With
  // InputKind::Mouse the contact is a held mouse button instead of a finger, and the mouse
  // pointer moves with it.
  void touch(int finger, glm::vec2 position, InputKind kind = InputKind::Touch);
  void lift(int finger);
  // Lifts the finger at a position of its own (a mouse button goes up where the button event
  // says, which need not be where the last motion left it).
  void lift(int finger, glm::vec2 position);
  void cancel(int finger);
  // What a focus loss does to the input: every contact cancelled, every key released.
  void cancelEverything();

  void pressKey(Key key);
  void releaseKey(Key key);
  // Names as InputState takes them; an unknown name is logged and ignored.
  void pressKey(std::string_view name);
  void releaseKey(std::string_view name);
  // Works a named button through the first key bound to it; an unknown button is logged.
  void pressButton(std::string_view button);
  void releaseButton(std::string_view button);

  void moveMouse(glm::vec2 position);
  // Turns the mouse wheel by this many notches (see InputState::addMouseScroll).
  void scrollMouse(glm::vec2 notches);
  // Points the gamepad's left stick (see InputState::setGamepadStick); (0, 0) lets it go.
  void moveStick(glm::vec2 stick);

  // Call once per frame, after InputState::beginFrame().
  void apply();

 private:
  enum class Kind : std::uint8_t {
    Touch,
    Release,
    Cancel,
    CancelAll,
    KeyDown,
    KeyUp,
    Mouse,
    Scroll,
    Stick
  };
  struct Event {
    Kind kind = Kind::Touch;
    int finger = 0;
    Key key = Key::Space;
    glm::vec2 position{0.0f};             // or the wheel's notches, or where the stick points
    InputKind madeBy = InputKind::Touch;  // of a contact that lands
  };

  void push(const Event& event);
  bool validFinger(int finger) const;
  std::optional<Key> firstKeyOf(std::string_view button) const;

  InputState& input_;
  std::array<Event, kMaxEventsPerFrame> events_{};
  int eventCount_ = 0;
  // Where each finger was last put, so that it lifts where it stands.
  std::array<glm::vec2, kMaxFingers> lastPosition_{};
};

}  // namespace kv
