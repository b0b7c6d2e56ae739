#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace kv {

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // Normally gone already (on-destroy); a collider freed without its hooks must not stay behind.
  if (system_ != nullptr) system_->colliderDestroyed(*this);
}

void Collider::describe(FieldList& fields) {
  fields.KV_FIELD(isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (system_ != nullptr) system_->refreshAttachments();
  return body_;
}

Bounds Collider::bounds() const {
  if (system_ != nullptr) system_->pushFreshColliders();
  if (system_ == nullptr || !id_ || !isLive()) return {transform().position(), Vec3(0.0f)};
  Vec3 min;
  Vec3 max;
  system_->world().colliderBounds(id_, min, max);
  return Bounds::fromMinMax(min, max);
}

void Collider::onLive() {
  // Without a physics system (a world run on its own) colliders are plain data.
  PhysicsSystem* system = system_;
  if (system == nullptr && PhysicsSystem::hasCurrent()) system = &PhysicsSystem::current();
  if (system != nullptr) system->colliderLive(*this);
}

void Collider::onDormant() {
  if (system_ != nullptr) system_->colliderDormant(*this);
}

void Collider::onDestroyed() {
  if (system_ != nullptr) system_->colliderDestroyed(*this);
}

}  // namespace kv
