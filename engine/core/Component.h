#pragma once

#include <cstddef>

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace kv {

class SceneObject;
class Transform;
class World;
struct ComponentType;
struct TypeIntrospection;

// Something attached to a scene object: a built-in (renderer, collider, camera, ...) or one
// of the game's behaviours. A component is "live" while it is enabled and its object is
// active in the hierarchy; the world tells it when that changes.
class Component : public Entity {
 public:
  Component() = default;
  // Copies carry the field values but get their own identity and no owner yet.
  Component(const Component& other) : Entity(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isLive() const { return live_; }
  // Destroy has been requested; the component goes away at the end of the frame.
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* getComponent() const;

  // Components come and go with what the game spawns (shots, explosions, pick-ups); their
  // memory is recycled through the frame pool rather than returned to the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

 protected:
  // Built-ins register with their system here; behaviours turn these into the game's hooks.
  virtual void onAwake() {}
  virtual void onLive() {}
  virtual void onDormant() {}
  virtual void onDestroyed() {}

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool destroying_ = false;
};

}  // namespace kv
