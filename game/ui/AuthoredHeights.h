#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {
class SceneObject;
}

namespace game {

// The heights (anchoredPosition.y) the data gave a group of interface elements. A layout
// behaviour that moves the group as one block starts again from them at each placement, so its
// shifts never add up.
class AuthoredHeights {
 public:
  using Elements = std::vector<kv::Ref<kv::SceneObject>>;

  void capture(const Elements& elements);
  // Whether these are the heights of `elements` (the list has not changed since the capture).
  bool of(const Elements& elements) const { return heights_.size() == elements.size(); }
  // Puts each element at its authored height, moved `pixels` up the screen.
  void place(const Elements& elements, float pixels, kv::Vec2 screen) const;

 private:
  std::vector<float> heights_;
};

}  // namespace game
