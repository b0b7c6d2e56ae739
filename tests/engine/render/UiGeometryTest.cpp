#include <gtest/gtest.h>

#include <memory>

#include "engine/render/UiGeometry.h"

namespace kv::render {
namespace {

// An outlined text with a shadow is drawn as one quad a glyph, in one batch with every other
// text of its font next to it, and keeps its place among the rects drawn around it.
TEST(UiGeometryTest, AnOutlinedShadowedTextIsOneQuadPerGlyphInDrawingOrder) {
  const std::unique_ptr<Font> font = Font::load();
  if (!font) GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  RenderFrame frame;
  UiItem panel;
  panel.rect = {0, 0, 400, 100};
  frame.addUiRect(panel);
  TextStyle style;
  style.size = 24.0f;
  style.outlineColour = {0.04f, 0.07f, 0.19f, 1.0f};
  style.outlineWidth = 2.5f;
  style.shadowColour = {0, 0, 0, 0.53f};
  style.shadowOffset = {0, -3};
  frame.addUiText("Score 42", {0, 0, 400, 100}, style, 1);
  frame.addUiText("x3", {0, 50, 400, 50}, style, 1);
  UiItem badge = panel;
  badge.sortingOrder = 2;
  frame.addUiRect(badge);

  UiGeometry ui(*font);
  RenderStats stats;
  DynamicGeometry out;
  ui.build(frame, stats, out);

  constexpr uint32_t kGlyphs = 9;  // "Score42" and "x3": spaces have no quad
  EXPECT_EQ(stats.glyphs, kGlyphs);
  ASSERT_EQ(out.batches().size(), 3u) << "panel, both texts, badge";
  const DynamicBatch& text = out.batches()[1];
  EXPECT_FALSE(out.batches()[0].glyphs);
  EXPECT_TRUE(text.glyphs);
  EXPECT_FALSE(out.batches()[2].glyphs);
  EXPECT_EQ(text.texture, &font->atlas());
  EXPECT_EQ(text.indexCount, kGlyphs * 6);
  EXPECT_EQ(out.glyphVertices().size(), kGlyphs * 4);
  EXPECT_EQ(out.vertices().size(), 8u) << "the two rects' corners and no copies of the text";
  // Each batch's indices count into its own vertices: the badge's follow the panel's.
  EXPECT_EQ(out.indices()[out.batches()[2].firstIndex], 4u);
  EXPECT_EQ(out.indices()[text.firstIndex], 0u);
  for (const GlyphVertex& v : out.glyphVertices()) {
    EXPECT_LT(v.look.outlineEdge, v.look.fillEdge) << "the outline reaches beyond the fill";
    EXPECT_LT(v.look.shadowShift.y, 0.0f) << "the shadow lies below";
  }
}

}  // namespace
}  // namespace kv::render
