#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Routine.h"

namespace kv {

class Collider;
struct Collision;

// Lets the type registry see which hooks a behaviour defines, whatever their access.
// Every behaviour class starts with KV_BEHAVIOUR(ClassName).
#define KV_BEHAVIOUR(Type)                        \
  friend struct ::kv::TypeIntrospection;          \
                                                  \
 public:                                          \
  using Self = Type;                              \
  static constexpr const char* kTypeName = #Type; \
                                                  \
 private:

// Built-in components name themselves the same way (no hooks to detect).
#define KV_COMPONENT(Type) KV_BEHAVIOUR(Type)

// The game's code: a component with hooks, routines and scheduled calls.
//
// Hook order: awake (when the object is first active), on-enable, start (once, before the
// first update), fixed update / update / late update while live, on-disable, on-destroy.
// Routines end when the behaviour is destroyed or its object is deactivated; disabling the
// behaviour alone does not end them. Scheduled calls keep running while the object is
// inactive and never fire after the behaviour has been destroyed.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}
  ~Behaviour() override;

  bool isActiveAndEnabled() const { return isLive(); }

  // Starts a routine owned by this behaviour; its first step runs before this returns.
  // A routine cannot start on an object that is not active (logged, returns a null handle).
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Scheduled calls of one of this behaviour's methods, on scaled time. The method is the
  // key for cancelling, as a name would be.
  template <class T>
  void invoke(void (T::*method)(), float delay);
  template <class T>
  void invokeRepeating(void (T::*method)(), float delay, float period);
  template <class T>
  void cancelInvoke(void (T::*method)());
  template <class T>
  bool isInvoking(void (T::*method)()) const;
  void cancelAllInvokes();

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  virtual void onApplicationFocus(bool /*focused*/) {}

 private:
  friend class World;
  friend class HookList;
  friend struct TypeIntrospection;
  friend class HookDispatch;

  friend class CallScheduler;

  struct MethodKey {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    void (*call)(Behaviour&, const MethodKey&) = nullptr;
    bool operator==(const MethodKey& other) const {
      return call == other.call && std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
    }
  };
  template <class T>
  static MethodKey keyOf(void (T::*method)());

  void schedule(const MethodKey& key, float delay, float period);
  void cancel(const MethodKey& key);
  bool scheduled(const MethodKey& key) const;

  void onAwake() final;
  void onLive() final;
  void onDormant() final;
  void onDestroyed() final;

  bool started_ = false;
  int hookSlot_[3] = {-1, -1, -1};  // positions in the fixed/update/late lists
};

template <class T>
Behaviour::MethodKey Behaviour::keyOf(void (T::*method)()) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  static_assert(sizeof(method) <= sizeof(MethodKey::bytes));
  MethodKey key;
  std::memcpy(key.bytes, &method, sizeof(method));
  key.call = [](Behaviour& self, const MethodKey& k) {
    void (T::*m)();
    std::memcpy(&m, k.bytes, sizeof(m));
    (static_cast<T&>(self).*m)();
  };
  return key;
}

template <class T>
void Behaviour::invoke(void (T::*method)(), float delay) {
  schedule(keyOf(method), delay, -1.0f);
}
template <class T>
void Behaviour::invokeRepeating(void (T::*method)(), float delay, float period) {
  schedule(keyOf(method), delay, period);
}
template <class T>
void Behaviour::cancelInvoke(void (T::*method)()) {
  cancel(keyOf(method));
}
template <class T>
bool Behaviour::isInvoking(void (T::*method)()) const {
  return scheduled(keyOf(method));
}

}  // namespace kv
