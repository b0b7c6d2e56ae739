#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {

Transform& Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroying_) return;
  enabled_ = enabled;
  if (owner_) owner_->world().componentEnabledChanged(*this);
}

}  // namespace kv
