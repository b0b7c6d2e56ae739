#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace kv {

void Scene::rootObjects(std::vector<SceneObject*>& out) const {
  forEachObject([&out](SceneObject& object) {
    if (!object.transform().parent()) out.push_back(&object);
  });
}

void Scene::add(SceneObject& object) {
  object.sceneIndex_ = objects_.size();
  objects_.push_back(&object);
}

// Objects know their place in the list, so that destroying one in a full stage does not
// search it.
void Scene::remove(SceneObject& object) {
  const std::size_t index = object.sceneIndex_;
  if (index < objects_.size() && objects_[index] == &object) {
    objects_[index] = nullptr;
    needsCompaction_ = true;
  }
}

void Scene::compact() {
  if (!needsCompaction_) return;
  std::size_t kept = 0;
  for (SceneObject* object : objects_) {
    if (!object) continue;
    object->sceneIndex_ = kept;
    objects_[kept++] = object;
  }
  objects_.resize(kept);
  needsCompaction_ = false;
}

}  // namespace kv
