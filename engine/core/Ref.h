#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Entity.h"

namespace kv {

// Weak handle to a scene object or component. It never keeps its target alive and reads as
// null once the target has been destroyed. Everything kept across frames holds one of these;
// raw pointers live within one call only.
class RefBase {
 public:
  constexpr RefBase() = default;
  explicit RefBase(const Entity* entity)
      : slot_(entity ? entity->slot() : 0), generation_(entity ? entity->generation() : 0) {}

  Entity* entity() const { return entity_table::lookup(slot_, generation_); }
  bool isNull() const { return entity() == nullptr; }
  void reset() { slot_ = generation_ = 0; }

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  friend bool operator==(const RefBase& a, const RefBase& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  constexpr Ref() = default;
  Ref(T* target)
      : RefBase(target) {}  // NOLINT(google-explicit-constructor): handles mirror pointers
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return static_cast<T*>(entity()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace kv
