/*
 * Answers each static query from the InputState of the current InputSystem, or with a neutral
 * value when there is none. The state is looked up again on every call, so nothing here holds a
 * pointer across a change of system. Edges, names and index checks are left to InputState.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace kv {
namespace {

const InputState* state() {
  return InputSystem::hasCurrent() ? &InputSystem::current().state() : nullptr;
}

}  // namespace

int Input::touchCount() {
  const InputState* input = state();
  return input ? input->touchCount() : 0;
}

Touch Input::getTouch(int index) {
  if (const InputState* input = state()) return input->getTouch(index);
  // InputState numbers fingers from 0, so -1 matches no real touch, and Canceled reads as already
  // lifted.
  return Touch{-1, Vec2(0.0f), Vec2(0.0f), TouchPhase::Canceled};
}

bool Input::getButtonDown(std::string_view button) {
  const InputState* input = state();
  // The null test comes first, so without a system the name is not looked up and an unknown one is
  // not logged.
  return input && input->getButtonDown(button);
}

bool Input::getButton(std::string_view button) {
  const InputState* input = state();
  return input && input->getButton(button);
}

bool Input::getButtonUp(std::string_view button) {
  const InputState* input = state();
  return input && input->getButtonUp(button);
}

bool Input::getKeyDown(Key key) {
  const InputState* input = state();
  return input && input->getKeyDown(key);
}

bool Input::getKey(Key key) {
  const InputState* input = state();
  return input && input->getKey(key);
}

bool Input::getKeyUp(Key key) {
  const InputState* input = state();
  return input && input->getKeyUp(key);
}

bool Input::getKeyDown(std::string_view key) {
  const InputState* input = state();
  return input && input->getKeyDown(key);
}

bool Input::getKey(std::string_view key) {
  const InputState* input = state();
  return input && input->getKey(key);
}

bool Input::getKeyUp(std::string_view key) {
  const InputState* input = state();
  return input && input->getKeyUp(key);
}

Vec2 Input::mousePosition() {
  const InputState* input = state();
  return input ? input->mousePosition() : Vec2(0.0f);
}

Vec2 Input::mouseScrollDelta() {
  const InputState* input = state();
  return input ? input->mouseScrollDelta() : Vec2(0.0f);
}

InputKind Input::lastInputKind() {
  const InputState* input = state();
  // With no system there is no latest input, and Touch stands in.
  return input ? input->lastInputKind() : InputKind::Touch;
}

}  // namespace kv
