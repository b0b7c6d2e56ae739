/*
 * Keeps component type descriptions and answers lookups by type name, by C++ type and by member
 * name. Descriptions enter through insert, which owns them and files them in indexes of plain
 * pointers. A lookup that matches nothing gives null.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace kv {

const FieldDesc* ComponentType::findField(std::string_view fieldName) const {
  for (const FieldDesc& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const MethodDesc* ComponentType::findMethod(std::string_view methodName) const {
  for (const MethodDesc& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

const ComponentType* TypeRegistry::find(Name name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

const ComponentType* TypeRegistry::find(const std::type_info& info) const {
  auto found = byInfo_.find(std::type_index(info));
  return found == byInfo_.end() ? nullptr : found->second;
}

const ComponentType& TypeRegistry::insert(std::unique_ptr<ComponentType> type) {
  // Moving the unique_ptr leaves the description where it is, so this pointer stays valid while
  // owned_ grows.
  const ComponentType* stored = type.get();
  owned_.push_back(std::move(type));
  byInfo_[std::type_index(*stored->info)] = stored;
  order_.push_back(stored);
  // The first type of a name keeps it, so data naming it stays predictable.
  if (!byName_.emplace(stored->name, stored).second) {
    // The later type is still found by its type_info and listed in types().
    log::error("Two component types share the name \"" + stored->name.str() + "\"");
  }
  return *stored;
}

}  // namespace kv
