/*
 * Resolves references for the field codecs, to an object itself or its first matching component,
 * and redirects them when a tree is copied.
 */
#include "engine/core/Fields.h"

#include "engine/core/SceneObject.h"

namespace kv {

SceneObject* TemplateRef::get() const {
  return object.get();
}

namespace detail {

Entity* resolveObject(SceneObject& object) {
  return &object;
}

Entity* findComponent(SceneObject& object, bool (*matches)(Component&)) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (matches(*object.componentAt(i))) return object.componentAt(i);
  }
  return nullptr;
}

void remapReference(RefBase& value, const RefRemap& remap) {
  // A null reference stays as it is, so map() is never given one.
  if (Entity* target = value.entity()) value = RefBase(remap.map(target));
}

}  // namespace detail
}  // namespace kv
