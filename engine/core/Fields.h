#pragma once

// Serialisable fields of component types. Each type declares its fields once, next to the
// class, in a static `describe(FieldList&)`; that one declaration drives loading templates
// and scenes, their validation, and the remapping of references when an object is copied.

#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {

class Component;
class SceneObject;

// What a field reader can ask of the loader: report a problem at the current JSON path,
// resolve a reference once the whole file has been built, and load templates by path.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void error(std::string_view message) = 0;
  // Resolves `path` (an object of the same file, "A/B/C") after the file is built and stores
  // what `resolve` finds on that object into `slot`; `expected` names the wanted type.
  virtual void deferReference(RefBase& slot, std::string path, Entity* (*resolve)(SceneObject&),
                              std::string_view expected) = 0;
  // A template resource such as "PrimaryWeapons/aa_default_bullet_level_0"; null on failure.
  virtual SceneObject* loadTemplate(std::string_view resourcePath) = 0;
  // JSON path bookkeeping for messages: "components[2].enemyHealth".
  virtual void pushPath(std::string_view segment) = 0;
  virtual void pushIndex(std::size_t index) = 0;
  virtual void popPath() = 0;
};

// Maps entities of a copied tree to their copies; anything outside the tree maps to itself.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual Entity* map(Entity* original) const = 0;
};

// Value types a field can have. Specialisations provide
//   static constexpr const char* kTypeName;
//   static void read(V& value, const nlohmann::json& json, LoadContext& context);
// and, for types that hold references, static void remap(V&, const RefRemap&).
template <class V, class Enable = void>
struct FieldCodec;

#define KV_DECLARE_FIELD_CODEC(Type, Label)                                          \
  template <>                                                                        \
  struct FieldCodec<Type> {                                                          \
    static constexpr const char* kTypeName = Label;                                  \
    static void read(Type& value, const nlohmann::json& json, LoadContext& context); \
  }

KV_DECLARE_FIELD_CODEC(bool, "bool");
KV_DECLARE_FIELD_CODEC(int, "int");
KV_DECLARE_FIELD_CODEC(float, "float");
KV_DECLARE_FIELD_CODEC(double, "double");
KV_DECLARE_FIELD_CODEC(std::string, "string");
KV_DECLARE_FIELD_CODEC(Name, "string");
KV_DECLARE_FIELD_CODEC(Vec2, "vector2");
KV_DECLARE_FIELD_CODEC(Vec3, "vector3");
KV_DECLARE_FIELD_CODEC(Vec4, "colour");
// Rotations are written as Euler angles in degrees, [x, y, z].
KV_DECLARE_FIELD_CODEC(Quat, "rotation");

// A set of physics layers: a list of layer numbers in the data.
struct LayerMask {
  std::uint32_t bits = 0xffffffffu;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};
KV_DECLARE_FIELD_CODEC(LayerMask, "layer mask");

// A template loaded as a resource by path, e.g. "Spaceships/a_default_spaceship".
struct TemplateRef {
  Ref<SceneObject> object;
  std::string path;
  SceneObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
};
KV_DECLARE_FIELD_CODEC(TemplateRef, "template path");

#undef KV_DECLARE_FIELD_CODEC

namespace detail {
// How a problem names what the data held: "a string", "a list", "a number with a fraction".
std::string describeJson(const nlohmann::json& json);
void readReference(RefBase& value, const nlohmann::json& json, LoadContext& context,
                   Entity* (*resolve)(SceneObject&), std::string_view expected);
void remapReference(RefBase& value, const RefRemap& remap);
bool readArray(const nlohmann::json& json, LoadContext& context, std::size_t& size);
const nlohmann::json& arrayElement(const nlohmann::json& json, std::size_t index);
void readEnum(int& value, const nlohmann::json& json, LoadContext& context,
              const std::string_view* names, std::size_t count);
Entity* resolveObject(SceneObject& object);
// The first component of `object` that `matches` accepts.
Entity* findComponent(SceneObject& object, bool (*matches)(Component&));
template <class T>
Entity* resolveComponent(SceneObject& object) {
  return findComponent(object, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
}
}  // namespace detail

// References to an object or a component of the same file, written as its path in the tree.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static constexpr const char* kTypeName = "object reference";
  static void read(Ref<SceneObject>& value, const nlohmann::json& json, LoadContext& context) {
    detail::readReference(value, json, context, &detail::resolveObject, kTypeName);
  }
  static void remap(Ref<SceneObject>& value, const RefRemap& remap) {
    detail::remapReference(value, remap);
  }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* kTypeName = T::kTypeName;
  static void read(Ref<T>& value, const nlohmann::json& json, LoadContext& context) {
    detail::readReference(value, json, context, &detail::resolveComponent<T>, kTypeName);
  }
  static void remap(Ref<T>& value, const RefRemap& remap) { detail::remapReference(value, remap); }
};

// Enumerations are written by value name. A type lists its names, in value order:
//   template <> struct kv::EnumNames<objectLevel> {
//     static constexpr std::array<std::string_view, 4> names{"Level1", "Level2", "Level3", "ANY"};
//   };
template <class E>
struct EnumNames;

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kTypeName = "enumeration";
  static void read(E& value, const nlohmann::json& json, LoadContext& context) {
    int raw = static_cast<int>(value);
    detail::readEnum(raw, json, context, EnumNames<E>::names.data(), EnumNames<E>::names.size());
    value = static_cast<E>(raw);
  }
};

template <class V, class = void>
struct HasRemap : std::false_type {};
template <class V>
struct HasRemap<V, std::void_t<decltype(&FieldCodec<V>::remap)>> : std::true_type {};

// Whether values of a type can hold references that copying a tree must remap.
template <class V>
constexpr bool holdsReferences = HasRemap<V>::value;
template <class V, class A>
constexpr bool holdsReferences<std::vector<V, A>> = holdsReferences<V>;

// Lists, whatever their allocator (components keep theirs on the frame pool).
template <class V, class A>
struct FieldCodec<std::vector<V, A>> {
  static constexpr const char* kTypeName = "list";
  static void read(std::vector<V, A>& value, const nlohmann::json& json, LoadContext& context) {
    std::size_t size = 0;
    if (!detail::readArray(json, context, size)) return;
    value.assign(size, V{});
    for (std::size_t i = 0; i < size; ++i) {
      context.pushIndex(i);
      FieldCodec<V>::read(value[i], detail::arrayElement(json, i), context);
      context.popPath();
    }
  }
  static void remap(std::vector<V, A>& value, const RefRemap& remap) requires HasRemap<V>::value {
    for (V& element : value) FieldCodec<V>::remap(element, remap);
  }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static constexpr const char* kTypeName = "list";
  static void read(std::array<V, N>& value, const nlohmann::json& json, LoadContext& context) {
    std::size_t size = 0;
    if (!detail::readArray(json, context, size)) return;
    if (size != N) {
      context.error("expected a list of " + std::to_string(N) + " values");
      return;
    }
    for (std::size_t i = 0; i < N; ++i) {
      context.pushIndex(i);
      FieldCodec<V>::read(value[i], detail::arrayElement(json, i), context);
      context.popPath();
    }
  }
  static void remap(std::array<V, N>& value, const RefRemap& remap) requires HasRemap<V>::value {
    for (V& element : value) FieldCodec<V>::remap(element, remap);
  }
};

// One declared field: how to find it on a component and how to read and remap it.
struct FieldDesc {
  std::string_view name;
  std::string_view typeName;
  void* (*address)(Component&);
  void (*read)(void* field, const nlohmann::json& json, LoadContext& context);
  void (*remap)(void* field, const RefRemap& remap);  // null for reference-free types
  // Numbers may carry the range their meaning allows (FieldList::range); both ends count.
  bool number = false;
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();

  // Reads the field from data: a number outside the range is a problem like a value of the wrong
  // type, and the field keeps what it had.
  void load(void* field, const nlohmann::json& json, LoadContext& context) const;
};

// A method that data and messages can name (buttons, animation events, calls into behaviours
// that a scene may or may not hold).
struct MethodDesc {
  std::string_view name;
  void (*call)(Component&);
};

template <auto Method>
struct MethodTraits;
template <class C, void (C::*Method)()>
struct MethodTraits<Method> {
  using Class = C;
};

template <auto Member>
struct MemberTraits;
template <class C, class V, V C::*Member>
struct MemberTraits<Member> {
  using Class = C;
  using Value = V;
};

class FieldList {
 public:
  // Declares a field: fields.add<&Enemy::enemyHealth>("enemyHealth").
  template <auto Member>
  FieldList& add(std::string_view name) {
    using C = typename MemberTraits<Member>::Class;
    using V = typename MemberTraits<Member>::Value;
    FieldDesc desc{name, FieldCodec<V>::kTypeName,
                   [](Component& c) -> void* { return &(static_cast<C&>(c).*Member); },
                   [](void* field, const nlohmann::json& json, LoadContext& context) {
                     FieldCodec<V>::read(*static_cast<V*>(field), json, context);
                   },
                   nullptr};
    if constexpr (holdsReferences<V>) {
      desc.remap = [](void* field, const RefRemap& remap) {
        FieldCodec<V>::remap(*static_cast<V*>(field), remap);
      };
    }
    desc.number = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    fields_.push_back(desc);
    return *this;
  }

  // Limits the field declared last, a number, to what its meaning allows, both ends included:
  //   fields.KV_FIELD(SpawnTime).range(0.1, 60).KV_FIELD(enemyHealth).atLeast(1);
  FieldList& range(double minimum, double maximum) {
    assert(!fields_.empty() && fields_.back().number && "range() follows a number field");
    if (!fields_.empty() && fields_.back().number) {
      fields_.back().minimum = minimum;
      fields_.back().maximum = maximum;
    }
    return *this;
  }
  FieldList& atLeast(double minimum) {
    return range(minimum, std::numeric_limits<double>::infinity());
  }

  // Declares a method without arguments that data and messages may call by name.
  template <auto Method>
  FieldList& method(std::string_view name) {
    using C = typename MethodTraits<Method>::Class;
    methods_.push_back({name, [](Component& c) { (static_cast<C&>(c).*Method)(); }});
    return *this;
  }

  const std::vector<FieldDesc>& fields() const { return fields_; }
  const std::vector<MethodDesc>& methods() const { return methods_; }

 private:
  std::vector<FieldDesc> fields_;
  std::vector<MethodDesc> methods_;
};

// fields.KV_FIELD(enemyHealth) inside a class that used KV_BEHAVIOUR / KV_COMPONENT.
#define KV_FIELD(member) add<&Self::member>(#member)
// fields.KV_METHOD(PauseGame): a method callable by name.
#define KV_METHOD(name) method<&Self::name>(#name)

}  // namespace kv
