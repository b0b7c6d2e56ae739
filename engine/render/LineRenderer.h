#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace kv {

// A polyline through `positions` drawn as a ribbon `width` wide that turns to face the
// camera, in `color`. The points are world positions, or positions in the object's space
// when useWorldSpace is off; `loop` closes the line back to its first point.
class LineRenderer : public Renderer {
  KV_COMPONENT(LineRenderer)
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color = colors::white;
  bool useWorldSpace = true;
  bool loop = false;

  static void describe(FieldList& fields);

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;
  Color* ownColor() override { return &color; }
};

}  // namespace kv
