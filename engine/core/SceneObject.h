#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace kv {

class Scene;
class World;

// A node of the scene: name, tag, layer, an active flag, one transform and an ordered list of
// components. An object is active in the hierarchy when it and all its ancestors are active
// and it is not a template; only then do its components run.
class SceneObject : public Entity {
 public:
  SceneObject(World& world, Name name);
  ~SceneObject() override;

  // Objects are recycled through the frame pool like components: spawning shots and
  // explosions in steady play does not touch the heap for them.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  World& world() const { return world_; }
  Scene* scene() const { return scene_; }

  Name name() const { return name_; }
  void setName(Name name) { name_ = name; }
  Name tag() const { return tag_; }
  void setTag(Name tag) { tag_ = tag; }
  bool compareTag(Name tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Templates are object trees loaded as resources: never active, never receive hooks,
  // only copied.
  bool isTemplate() const { return isTemplate_; }
  bool isDestroying() const { return destroying_; }

  // Components in the order they were added.
  std::size_t componentCount() const { return components_.size(); }
  Component* componentAt(std::size_t index) const { return components_[index].get(); }

  template <class T, class... Args>
  T* addComponent(Args&&... args);
  // Adds a component by its registered type name; null when the name is unknown.
  Component* addComponent(Name typeName);

  template <class T>
  T* getComponent() const;
  template <class T, class A>
  void getComponents(std::vector<T*, A>& out) const;
  // Searches this object first, then its descendants depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T, class A>
  void getComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = false) const;
  // Searches this object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const;

  // Called by Transform when the parent changed.
  void hierarchyChanged(bool wasActiveInHierarchy);
  // What activeInHierarchy should be, from this object's flag and its parent's state.
  bool shouldBeActiveInHierarchy() const;

 private:
  friend class World;
  friend class Scene;

  using ComponentList =
      std::vector<std::unique_ptr<Component>, FramePoolAllocator<std::unique_ptr<Component>>>;

  Component* attach(std::unique_ptr<Component> component, const ComponentType& type);
  template <class T, class Visit>
  static bool visitDepthFirst(const SceneObject& object, bool includeInactive, Visit&& visit);

  World& world_;
  Scene* scene_ = nullptr;
  std::size_t sceneIndex_ = 0;  // position in the scene's object list
  Name name_;
  Name tag_{"Untagged"};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool attached_ = false;  // part of a scene and no longer under construction
  bool destroying_ = false;
  Transform transform_{*this};
  ComponentList components_;
};

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
  return static_cast<T*>(
      attach(std::make_unique<T>(std::forward<Args>(args)...), componentType<T>()));
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  }
  return nullptr;
}

template <class T, class A>
void SceneObject::getComponents(std::vector<T*, A>& out) const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  }
}

template <class T, class Visit>
bool SceneObject::visitDepthFirst(const SceneObject& object, bool includeInactive, Visit&& visit) {
  if (!includeInactive && !object.activeInHierarchy_ && !object.isTemplate_) return false;
  if (visit(object)) return true;
  for (const Transform* child : object.transform_.children()) {
    if (visitDepthFirst<T>(child->object(), includeInactive, visit)) return true;
  }
  return false;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  visitDepthFirst<T>(*this, includeInactive, [&](const SceneObject& o) {
    found = o.getComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T, class A>
void SceneObject::getComponentsInChildren(std::vector<T*, A>& out, bool includeInactive) const {
  visitDepthFirst<T>(*this, includeInactive, [&](const SceneObject& o) {
    o.getComponents(out);
    return false;
  });
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* found = t->object().getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace kv
