/*
 * Builds run-time descriptions of component types from what the compiler knows about them. The
 * first componentType<T>() call runs add<T>(), which gathers the name, hook mask, fields, methods
 * and factories of T and hands the result to insert for storage. Later calls return the same
 * description. Code holding only a Component can then copy it, walk its fields or see which hooks
 * it has without knowing T.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Hooks.h"
#include "engine/core/Name.h"

namespace kv {

// Everything the runtime knows about one component type.
struct ComponentType {
  Name name;
  const std::type_info* info = nullptr;
  bool isBehaviour = false;
  // One bit per overridden hook; stays 0 for components that are not behaviours.
  HookMask hooks = 0;
  std::vector<FieldDesc> fields;
  std::vector<MethodDesc> methods;
  // Null when the type has no default constructor.
  std::unique_ptr<Component> (*create)() = nullptr;
  // Null when the type cannot be copied; cloning an object leaves such components out.
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;

  const FieldDesc* findField(std::string_view fieldName) const;
  const MethodDesc* findMethod(std::string_view methodName) const;
  bool has(Hook hook) const { return hasHook(hooks, hook); }
};

// Sees the hooks a behaviour type defines (every behaviour befriends it via KV_BEHAVIOUR).
struct TypeIntrospection {
  // Naming an inherited member gives a pointer to member of the class that declares it. So
  // &T::update is a void (Behaviour::*)() until T, or a class between, declares its own, and the
  // changed type shows the override. A type overriding only start and update gets Hook::Start |
  // Hook::Update. A hook name must not be overloaded in T, since decltype could not pick one.
  template <class T>
  static constexpr HookMask hooksOf() {
    HookMask mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      using B = Behaviour;
      auto mark = [&mask](bool overridden, Hook hook) {
        if (overridden) mask |= static_cast<HookMask>(hook);
      };
      mark(!std::is_same_v<decltype(&T::awake), void (B::*)()>, Hook::Awake);
      mark(!std::is_same_v<decltype(&T::onEnable), void (B::*)()>, Hook::OnEnable);
      mark(!std::is_same_v<decltype(&T::start), void (B::*)()>, Hook::Start);
      mark(!std::is_same_v<decltype(&T::fixedUpdate), void (B::*)()>, Hook::FixedUpdate);
      mark(!std::is_same_v<decltype(&T::update), void (B::*)()>, Hook::Update);
      mark(!std::is_same_v<decltype(&T::lateUpdate), void (B::*)()>, Hook::LateUpdate);
      mark(!std::is_same_v<decltype(&T::onDisable), void (B::*)()>, Hook::OnDisable);
      mark(!std::is_same_v<decltype(&T::onDestroy), void (B::*)()>, Hook::OnDestroy);
      using CollisionHook = void (B::*)(const Collision&);
      using TriggerHook = void (B::*)(Collider&);
      mark(!std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook>, Hook::CollisionEnter);
      mark(!std::is_same_v<decltype(&T::onCollisionStay), CollisionHook>, Hook::CollisionStay);
      mark(!std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>, Hook::CollisionExit);
      mark(!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook>, Hook::TriggerEnter);
      mark(!std::is_same_v<decltype(&T::onTriggerStay), TriggerHook>, Hook::TriggerStay);
      mark(!std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>, Hook::TriggerExit);
      mark(!std::is_same_v<decltype(&T::onBecameVisible), void (B::*)()>, Hook::BecameVisible);
      mark(!std::is_same_v<decltype(&T::onBecameInvisible), void (B::*)()>, Hook::BecameInvisible);
      mark(!std::is_same_v<decltype(&T::onApplicationFocus), void (B::*)(bool)>,
           Hook::ApplicationFocus);
    }
    return mask;
  }
};

// True when T has a describe that can be called on the class with a FieldList&. Types without one
// still register, with empty field and method lists.
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<FieldList&>()))>>
    : std::true_type {};

// Component types by name: the factory behind adding components by name and loading them
// from data. Types register on first use; the game also registers its own up front so that
// its data can name them.
class TypeRegistry {
 public:
  static TypeRegistry& instance();

  template <class T>
  const ComponentType& add();

  const ComponentType* find(Name name) const;
  const ComponentType* find(const std::type_info& info) const;
  // Every registered type, in registration order.
  const std::vector<const ComponentType*>& types() const { return order_; }

 private:
  const ComponentType& insert(std::unique_ptr<ComponentType> type);

  // Sole owner of the descriptions; the other containers only point into it.
  std::vector<std::unique_ptr<ComponentType>> owned_;
  std::unordered_map<Name, const ComponentType*> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byInfo_;
  std::vector<const ComponentType*> order_;
};

template <class T>
const ComponentType& TypeRegistry::add() {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  static_assert(alignof(T) <= alignof(std::max_align_t),
                "component memory comes from the frame pool, which aligns to max_align_t");
  // Registering a type twice returns the first description, so up-front and first-use registration
  // can meet in any order.
  if (const ComponentType* known = find(typeid(T))) return *known;
  auto type = std::make_unique<ComponentType>();
  type->name = Name(T::kTypeName);
  type->info = &typeid(T);
  type->isBehaviour = std::is_base_of_v<Behaviour, T>;
  type->hooks = TypeIntrospection::hooksOf<T>();
  if constexpr (HasDescribe<T>::value) {
    FieldList fields;
    T::describe(fields);
    type->fields = fields.fields();
    type->methods = fields.methods();
  }
  if constexpr (std::is_default_constructible_v<T>) {
    type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  if constexpr (std::is_copy_constructible_v<T>) {
    type->clone = [](const Component& original) -> std::unique_ptr<Component> {
      // The cast needs original to really be a T, which holds when the function is taken from the
      // component's own type.
      return std::make_unique<T>(static_cast<const T&>(original));
    };
  }
  return insert(std::move(type));
}

template <class T>
const ComponentType& componentType() {
  // The local static limits the registry lookup to the first call for each T.
  static const ComponentType& type = TypeRegistry::instance().add<T>();
  return type;
}

}  // namespace kv
