#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Font.h"

namespace kv::render {
namespace {

class FontAtlasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = Font::load().release(); }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  }

  // The atlas texel of a glyph's cell, counted from the cell's lower left, out of 1.
  static float texel(char32_t codepoint, int x, int y) {
    const Glyph& g = font_->glyph(codepoint);
    const Texture& atlas = font_->atlas();
    const int ax = static_cast<int>(std::lround(g.u0 * atlas.width())) + x;
    const int ay = static_cast<int>(std::lround(g.v0 * atlas.height())) + y;
    return atlas.pixels()[static_cast<size_t>(ay) * atlas.width() + ax] / 255.0f;
  }
  // The cell's size in texels.
  static int cellWidth(char32_t codepoint) {
    const Glyph& g = font_->glyph(codepoint);
    return static_cast<int>(std::lround((g.u1 - g.u0) * font_->atlas().width()));
  }
  static int cellHeight(char32_t codepoint) {
    const Glyph& g = font_->glyph(codepoint);
    return static_cast<int>(std::lround((g.v1 - g.v0) * font_->atlas().height()));
  }
  // A point of the cell given in fractions of it.
  static float valueAt(char32_t codepoint, float fx, float fy) {
    return texel(codepoint, static_cast<int>(fx * (cellWidth(codepoint) - 1)),
                 static_cast<int>(fy * (cellHeight(codepoint) - 1)));
  }

  static Font* font_;
};

Font* FontAtlasTest::font_ = nullptr;

TEST_F(FontAtlasTest, InsideAGlyphLiesAboveTheEdgeValueAndOutsideBelowIt) {
  EXPECT_EQ(font_->atlas().format(), TextureFormat::Coverage) << "one byte a texel";
  struct Case {
    char32_t codepoint;
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {U'I', 0.5f, 0.5f, true},   // the stem
      {U'O', 0.5f, 0.5f, false},  // the hole
      {U'.', 0.5f, 0.5f, true},   // a cell that is padding all round its dot
      {U'H', 0.5f, 0.5f, true},   // the bar
      {U'H', 0.5f, 0.8f, false},  // between the stems, above the bar
  };
  for (const Case& c : cases) {
    const float value = valueAt(c.codepoint, c.x, c.y);
    EXPECT_EQ(value > Font::kEdgeValue, c.inside)
        << "U+" << std::hex << static_cast<int>(c.codepoint) << " at (" << c.x << ", " << c.y
        << "): " << value;
  }
  // Every cell's corners, and the texels just beyond them, lie outside its glyph and every
  // other: a quad never cuts a glyph or its outline, and a shadow read past it finds nothing.
  const Texture& atlas = font_->atlas();
  for (char32_t c = U'!'; c <= U'\u00ff'; ++c) {
    const Glyph& g = font_->glyph(c);
    if (g.right <= g.left) continue;
    const int x0 = static_cast<int>(std::lround(g.u0 * atlas.width()));
    const int y0 = static_cast<int>(std::lround(g.v0 * atlas.height()));
    for (const int x : {-1, 0, cellWidth(c) - 1, cellWidth(c)}) {
      for (const int y : {-1, 0, cellHeight(c) - 1, cellHeight(c)}) {
        if (x0 + x < 0 || x0 + x >= atlas.width() || y0 + y < 0 || y0 + y >= atlas.height()) {
          continue;
        }
        EXPECT_LT(texel(c, x, y), 0.5f * Font::kEdgeValue)
            << "U+" << std::hex << static_cast<int>(c) << std::dec << " texel " << x << ", " << y;
      }
    }
  }
}

// The outline's width is set in pixels and turned into atlas values with valuePerPixel(): the
// stored distances must fall by that much for every texel away from the outline.
TEST_F(FontAtlasTest, DistancesFallByValuePerPixelOutwardToThePadding) {
  // 'I' is a bare stem: along its middle row the outline is at one texel, padding() in from the
  // cell's left.
  const int row = cellHeight(U'I') / 2;
  int edge = 0;
  while (edge < cellWidth(U'I') && texel(U'I', edge, row) < Font::kEdgeValue) ++edge;
  EXPECT_NEAR(edge, font_->padding(), 1.5f);
  for (int x = 1; x < edge - 1; ++x) {
    const float step = texel(U'I', x + 1, row) - texel(U'I', x, row);
    EXPECT_NEAR(step, font_->valuePerPixel(), 0.25f * font_->valuePerPixel()) << "texel " << x;
  }
}

}  // namespace
}  // namespace kv::render
