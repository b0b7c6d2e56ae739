/*
 * Draws a string in the world by handing it to the frame with a style, and works out its bounds
 * separately by measuring it with the current render system's font. Both take their size from
 * lineHeight, so the box matches the text only while that stays shared.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderSystem.h"

namespace kv {
namespace {

int horizontalPart(render::TextAnchor anchor) {
  return static_cast<int>(anchor) % 3;
}
int verticalPart(render::TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}

}  // namespace

void TextMesh::describe(FieldList& fields) {
  Renderer::describe(fields);
  fields.add<&TextMesh::text_>("text")
      .KV_FIELD(color)
      .KV_FIELD(characterSize)
      .KV_FIELD(fontSize)
      .KV_FIELD(anchor)
      .KV_FIELD(alignment);
}

float TextMesh::lineHeight() const {
  // A characterSize of 1 and fontSize of 13 give 1.3 units; a negative fontSize also falls back to
  // 13.
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) * 0.1f;
}

bool TextMesh::computeBounds(const Mat4& model, render::Aabb& out) const {
  if (text_.empty() || !RenderSystem::hasCurrent()) return false;
  const render::Font* font = RenderSystem::current().font();
  if (!font) return false;
  // The block as the layout places it around the origin for this anchor.
  const glm::vec2 block = render::TextLayout(*font).measure(text_, lineHeight());
  // Must stay in step with TextLayout::layout. For LowerCenter (7), column 1 and row 2 put a 4 x 1
  // block at left -2 and top 1, with its bottom at 0. Alignment plays no part, since it moves
  // lines only inside the block.
  const float left = -block.x * 0.5f * static_cast<float>(horizontalPart(anchor));
  const float top = block.y * 0.5f * static_cast<float>(verticalPart(anchor));
  render::Aabb local;
  local.grow(Vec3(left, top - block.y, 0.0f));
  local.grow(Vec3(left + block.x, top, 0.0f));
  out = local.transformed(model);
  return true;
}

void TextMesh::draw(FrameBuilder& builder) {
  render::TextStyle style;
  style.colour = color;
  style.size = lineHeight();
  style.anchor = anchor;
  style.alignment = alignment;
  builder.frame().addText(text_, style, model(), static_cast<std::uint32_t>(object().layer()));
}

}  // namespace kv
