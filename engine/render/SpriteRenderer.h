#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace kv {

// A flat picture of `size` world units in its object's xy plane, centred on the object and
// facing -z (towards an unrotated camera): `texture` (a generated one; none is plain colour)
// tinted by `color`, blended as material 0 says (alpha unless the data says otherwise).
class SpriteRenderer : public Renderer {
  KV_COMPONENT(SpriteRenderer)
 public:
  Color color = colors::white;
  std::shared_ptr<const render::Texture> texture;
  Vec2 size{1.0f, 1.0f};

  SpriteRenderer();
  static void describe(FieldList& fields);

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;
  Color* ownColor() override { return &color; }
};

}  // namespace kv
