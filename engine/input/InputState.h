#pragma once

#include <array>
#include <bitset>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ButtonBindings.h"
#include "engine/input/ContactId.h"
#include "engine/input/InputKind.h"
#include "engine/input/InputListener.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace kv {

// What the player is doing during one frame: touches with phases, keys, named buttons and the
// mouse position. Every source of input (the desktop mapping of platform events, a touch screen,
// a test script, the autopilot) feeds it through the same contact and key calls, so game code
// cannot tell them apart.
//
// Each frame: beginFrame(), then the sources report what happened since the last frame, then game
// code queries. Phases follow the usual rules: a touch is Began on the frame it lands, Moved on a
// frame its position changed, Stationary otherwise, Ended or Canceled on the frame it lifts, and
// gone on the next frame. A contact that lands and lifts within one frame still shows Began on
// that frame and Ended on the next, so a quick tap is never lost. Key and button down/up edges
// belong to one frame.
//
// Nothing here allocates after construction, except the first report of an unknown name.
class InputState {
 public:
  static constexpr int kMaxTouches = 10;

  explicit InputState(glm::ivec2 screenSize);

  // --- Frame loop
  void beginFrame();
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
  glm::ivec2 screenSize() const { return screenSize_; }

  // --- Sources. Positions are screen pixels, origin bottom-left (see Touch).
  // A press beyond kMaxTouches contacts is ignored, as are its later moves and lifts. `kind` is
  // what makes the contact: a finger (Touch) or a mouse button (Mouse).
  void pressContact(ContactId id, glm::vec2 position, InputKind kind = InputKind::Touch);
  void moveContact(ContactId id, glm::vec2 position);
  void releaseContact(ContactId id, glm::vec2 position);
  void cancelContact(ContactId id);
  // Focus loss: every contact is cancelled, every key released and the stick centred, so
  // nothing stays stuck.
  void cancelEverything();
  // Whether the contact is down and not yet lifted.
  bool hasContact(ContactId id) const;
  void pressKey(Key key);
  void releaseKey(Key key);
  void setMousePosition(glm::vec2 position);
  // Where the gamepad's left stick points: each axis in [-1, 1], y up; (0, 0) without a gamepad.
  // Its buttons are keys (Key::PadA, ...).
  void setGamepadStick(glm::vec2 stick);
  // Wheel notches turned since the frame began: y > 0 away from the player (up), x > 0 right.
  void addMouseScroll(glm::vec2 notches);
  // Hears every change the sources make from now on; null: nobody does. Not owned.
  void setListener(InputListener* listener) { listener_ = listener; }

  ButtonBindings& bindings() { return bindings_; }
  const ButtonBindings& bindings() const { return bindings_; }

  // The kind of device of the latest input: a contact's kind when it lands, Keyboard for a key,
  // Gamepad for a gamepad's button or a push of its stick, Mouse when the pointer moves or the
  // wheel turns. It starts as Touch; a desktop sets Mouse
  // before the first frame, since that is what its player is holding.
  InputKind lastInputKind() const { return lastInputKind_; }
  void setLastInputKind(InputKind kind) { lastInputKind_ = kind; }

  // --- Queries for game code
  int touchCount() const { return touchCount_; }
  // The touch at an index in [0, touchCount()), oldest first. An index out of range is logged
  // and reads as a cancelled touch.
  Touch getTouch(int index) const;
  std::span<const Touch> touches() const {
    return std::span(touches_).first(static_cast<std::size_t>(touchCount_));
  }

  bool getKey(Key key) const { return held_[index(key)]; }
  bool getKeyDown(Key key) const { return wentDown_[index(key)]; }
  bool getKeyUp(Key key) const { return wentUp_[index(key)]; }
  // By name ("space", "e", "escape", "f11", "return"); an unknown name is logged once and reads
  // as a key that is never pressed.
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;

  // Named buttons ("Fire1"). Down on the frame the first of its keys goes down, up on the frame
  // the last one is released; an unknown button is logged once and never pressed.
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;

  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 gamepadStick() const { return gamepadStick_; }
  // Wheel notches of this frame (see addMouseScroll).
  glm::vec2 mouseScrollDelta() const { return mouseScroll_; }

 private:
  struct Contact {
    ContactId id;
    glm::vec2 frameStart{0.0f};
    // A contact lifted on the frame it began keeps Began for that frame; its lift shows next frame.
    std::optional<TouchPhase> pendingLift;
    glm::vec2 liftPosition{0.0f};
  };

  using KeyBits = std::bitset<kKeyCount>;

  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  int findLive(ContactId id) const;
  int lowestFreeFingerId() const;
  void lift(int slot, glm::vec2 position, TouchPhase phase);
  bool releaseHeldKey(Key key);
  std::optional<Key> resolveKey(std::string_view name) const;
  std::span<const Key> resolveButton(std::string_view name) const;
  // kind must be a string literal: it is kept.
  void reportUnknown(std::string_view kind, std::string_view name) const;
  static bool any(const KeyBits& bits, std::span<const Key> keys);

  glm::ivec2 screenSize_;
  std::array<Touch, kMaxTouches> touches_{};
  std::array<Contact, kMaxTouches> contacts_{};
  int touchCount_ = 0;

  KeyBits held_;
  KeyBits heldAtFrameStart_;
  KeyBits wentDown_;
  KeyBits wentUp_;
  ButtonBindings bindings_;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseScroll_{0.0f};
  InputListener* listener_ = nullptr;
  glm::vec2 gamepadStick_{0.0f};
  InputKind lastInputKind_ = InputKind::Touch;

  // Game code asks by name every frame; a wrong name is worth one line, not one per frame.
  struct ReportedName {
    std::string_view kind;  // always a literal
    std::string name;
  };
  mutable std::vector<ReportedName> reportedNames_;
};

}  // namespace kv
