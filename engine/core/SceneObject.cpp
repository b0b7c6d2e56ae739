/*
 * Connects an object's own state to the world: flag, parent and component changes are stored here
 * first, then passed to the world to act on. Activation and scene moves wait until the object is
 * attached, so one under construction can be set up without either.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/FramePool.h"
#include "engine/core/World.h"

namespace kv {

SceneObject::SceneObject(World& world, Name name) : world_(world), name_(name) {}

SceneObject::~SceneObject() = default;

void* SceneObject::operator new(std::size_t size) {
  return frame_pool::allocate(size);
}

void SceneObject::operator delete(void* memory, std::size_t size) {
  frame_pool::release(memory, size);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (attached_) world_.propagateActive(*this);
}

bool SceneObject::shouldBeActiveInHierarchy() const {
  if (!attached_ || !activeSelf_ || isTemplate_) return false;
  // Reads the parent's stored state rather than walking all ancestors, so parents must be updated
  // before their children.
  const Transform* parent = transform_.parent();
  return parent ? parent->object().activeInHierarchy_ : true;
}

void SceneObject::hierarchyChanged(bool /*wasActiveInHierarchy*/) {
  if (!attached_) return;
  // A child follows its new parent into that parent's scene; an object detached to the root stays
  // in its current one.
  if (const Transform* parent = transform_.parent();
      parent && parent->object().attached_ && parent->object().scene_ != scene_) {
    world_.moveToScene(*this, *parent->object().scene_);
  }
  world_.propagateActive(*this);
}

Component* SceneObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* added = component.get();
  // Owner and type are set before the world sees the component.
  added->owner_ = this;
  added->type_ = &type;
  components_.push_back(std::move(component));
  world_.attachComponent(*this, *added);
  return added;
}

Component* SceneObject::addComponent(Name typeName) {
  const ComponentType* type = TypeRegistry::instance().find(typeName);
  if (!type || !type->create) return nullptr;
  return attach(type->create(), *type);
}

}  // namespace kv
