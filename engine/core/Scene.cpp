#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace kv {

void Scene::rootObjects(std::vector<SceneObject*>& out) const {
  forEachObject([&out](SceneObject& object) {
    if (!object.transform().parent()) out.push_back(&object);
  });
}

void Scene::remove(SceneObject& object) {
  auto found = std::find(objects_.begin(), objects_.end(), &object);
  if (found != objects_.end()) {
    *found = nullptr;
    needsCompaction_ = true;
  }
}

void Scene::compact() {
  if (!needsCompaction_) return;
  std::erase(objects_, nullptr);
  needsCompaction_ = false;
}

}  // namespace kv
