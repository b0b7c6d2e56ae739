#pragma once

#include <vector>

#include "engine/core/Name.h"

namespace kv {

class SceneObject;

// A loaded scene: the objects that belong to it, in creation order. Objects created by the
// game at run time join the active scene (the last one loaded singly).
class Scene {
 public:
  Scene(Name name, int buildIndex) : name_(name), buildIndex_(buildIndex) {}

  Name name() const { return name_; }
  // Position in the configured build list, or -1 for scenes outside it.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  // Root objects of the scene in creation order.
  void rootObjects(std::vector<SceneObject*>& out) const;
  // Calls visit(SceneObject&) on every object of the scene in creation order.
  template <class Visit>
  void forEachObject(Visit&& visit) const {
    for (SceneObject* object : objects_) {
      if (object) visit(*object);
    }
  }

 private:
  friend class World;

  void add(SceneObject& object);
  void remove(SceneObject& object);
  void compact();

  Name name_;
  int buildIndex_;
  bool loaded_ = true;
  bool needsCompaction_ = false;
  std::vector<SceneObject*> objects_;  // null marks a removed entry until compaction
};

}  // namespace kv
