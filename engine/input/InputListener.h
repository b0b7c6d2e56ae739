#pragma once

#include <glm/vec2.hpp>

#include "engine/input/ContactId.h"
#include "engine/input/InputKind.h"
#include "engine/input/Key.h"

namespace kv {

// Hears every change a source makes to the InputState, in the order the state takes them, and
// only those the state accepted (a move of a contact that is not down is no change). Whoever
// makes the same calls in the same order gets the same input: that is how a session is recorded.
class InputListener {
 public:
  virtual ~InputListener() = default;

  // `kind`: what made the contact, a finger (Touch) or a held mouse button (Mouse).
  virtual void contactPressed(ContactId id, glm::vec2 position, InputKind kind) = 0;
  virtual void contactMoved(ContactId id, glm::vec2 position) = 0;
  virtual void contactReleased(ContactId id, glm::vec2 position) = 0;
  virtual void contactCancelled(ContactId id) = 0;
  // Every contact cancelled and every key released at once (the window lost the focus).
  virtual void everythingCancelled() = 0;
  virtual void keyPressed(Key key) = 0;
  virtual void keyReleased(Key key) = 0;
  virtual void mouseMoved(glm::vec2 position) = 0;
  virtual void mouseScrolled(glm::vec2 notches) = 0;
  // The gamepad's left stick points somewhere new (each axis in [-1, 1], y up).
  virtual void gamepadStickMoved(glm::vec2 stick) = 0;
};

}  // namespace kv
