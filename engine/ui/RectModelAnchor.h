#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {

// Puts a 3D model inside the interface element it is a child of: every frame, after the
// layout's inputs have settled, the model stands `distance` in front of `camera` under a point
// of its parent's rectangle (the centre moved by `offset`, in fractions of the rectangle's
// size) and is scaled so that one model unit spans `size` of the rectangle's height. With a
// camera that draws inside the interface (Camera::interfaceOrder) models sit on buttons and
// follow them to any screen size. The model keeps its own rotation.
class RectModelAnchor final : public Behaviour {
  KV_BEHAVIOUR(RectModelAnchor)
 public:
  Ref<SceneObject> camera;
  float distance = 10.0f;
  float size = 0.5f;
  Vec2 offset{0.0f};

  static void describe(FieldList& fields);

  // Places the model now.
  void place();

 private:
  void lateUpdate() override { place(); }
};

}  // namespace kv
