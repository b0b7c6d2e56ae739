/*
 * Submits a flat textured quad to the frame and reports its bounds. Both use the same size and
 * model matrix, so the box encloses what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"

namespace kv {

SpriteRenderer::SpriteRenderer() {
  material().blend = render::BlendMode::Alpha;
}

void SpriteRenderer::describe(FieldList& fields) {
  Renderer::describe(fields);
  fields.KV_FIELD(color).KV_FIELD(texture).KV_FIELD(size);
}

bool SpriteRenderer::computeBounds(const Mat4& model, render::Aabb& out) const {
  // The box has no depth before the transform. A size of zero or less in either direction reports
  // no bounds.
  out = render::Aabb::fromCenterExtents(Vec3(0.0f), Vec3(size * 0.5f, 0.0f)).transformed(model);
  return size.x > 0.0f && size.y > 0.0f;
}

void SpriteRenderer::draw(FrameBuilder& builder) {
  render::SpriteItem item;
  item.texture = texture.get();
  item.colour = color;
  item.size = size;
  // The material list can be empty, so front() is reached only after this check.
  item.blend = materials().empty() ? render::BlendMode::Alpha : materials().front().blend;
  item.model = model();
  item.layer = static_cast<std::uint32_t>(object().layer());
  builder.frame().addSprite(item);
}

}  // namespace kv
