/*
 * Buffers SDL events in a vector reserved up front and drains it at each frame start; clearing
 * keeps the capacity, so queueing does not allocate. The instance constructed last becomes the
 * current one. current() dereferences that pointer unchecked, so a caller that may run without an
 * engine asks hasCurrent() first.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace kv {
namespace {
InputSystem* gCurrentInput = nullptr;
}  // namespace

InputSystem::InputSystem(glm::ivec2 screenSize) : state_(screenSize) {
  pending_.reserve(kMaxPendingEvents);
  gCurrentInput = this;
}

InputSystem::~InputSystem() {
  // A newer instance may have taken over since, and destroying the older one must leave it
  // current.
  if (gCurrentInput == this) gCurrentInput = nullptr;
}

InputSystem& InputSystem::current() {
  return *gCurrentInput;
}

bool InputSystem::hasCurrent() {
  return gCurrentInput != nullptr;
}

void InputSystem::handle(const SDL_Event& event) {
  if (pending_.size() == static_cast<std::size_t>(kMaxPendingEvents)) {
    if (!overflowReported_) {
      log::error("input: more than " + std::to_string(kMaxPendingEvents) +
                 " platform events in one frame; the rest are dropped");
      overflowReported_ = true;
    }
    return;
  }
  pending_.push_back(event);
}

void InputSystem::beginFrame() {
  state_.beginFrame();
  for (const SDL_Event& event : pending_) mapper_.handle(event, state_);
  pending_.clear();
  overflowReported_ = false;
  scripted_.apply();
}

}  // namespace kv
