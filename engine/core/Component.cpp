/*
 * Takes component memory from the frame pool and reaches transform and world through the owner,
 * which must be set before either is asked for.
 */
#include "engine/core/Component.h"

#include "engine/core/FramePool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {

void* Component::operator new(std::size_t size) {
  return frame_pool::allocate(size);
}

void Component::operator delete(void* memory, std::size_t size) {
  frame_pool::release(memory, size);
}

Transform& Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroying_) return;
  enabled_ = enabled;
  // Without an owner, as on a fresh copy, only the flag changes.
  if (owner_) owner_->world().componentEnabledChanged(*this);
}

}  // namespace kv
