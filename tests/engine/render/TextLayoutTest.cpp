/*
 * Checks how text is measured, anchored, aligned and decoded into glyph quads, and what is logged
 * when a font fails to load. The fixture loads one font for the whole suite and skips its tests
 * when there is none; the tests build their own layouts on it. Positions are judged by the bounds
 * of the quads with a tolerance, because ink does not fill its line box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace kv::render {
namespace {

class TextLayoutTest : public testing::Test {
 protected:
  // The raw pointer takes ownership through release(), so TearDownTestSuite has to delete it. A
  // failed load leaves null, which SetUp turns into a skip and delete accepts.
  static void SetUpTestSuite() { font_ = Font::load().release(); }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  }

  struct Box {
    // Starts inside out, so the first quad sets both corners; without quads, min stays above max.
    glm::vec2 min{1e9f}, max{-1e9f};
  };
  static Box boundsOf(const std::vector<GlyphQuad>& quads) {
    Box b;
    for (const GlyphQuad& q : quads) {
      b.min = glm::min(b.min, q.min);
      b.max = glm::max(b.max, q.max);
    }
    return b;
  }

  static Font* font_;
};

Font* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, MeasuresTheWidestLineAndEveryLineHeight) {
  const TextLayout layout(*font_);
  const glm::vec2 one = layout.measure("Kills", 10.0f);
  const glm::vec2 two = layout.measure("Kills\nCoins collected", 10.0f);
  EXPECT_FLOAT_EQ(one.y, 10.0f);
  // Fifteen characters against five: this holds only if the width comes from the widest line, not
  // the first.
  EXPECT_GT(two.x, one.x * 2.0f);
  EXPECT_GE(two.y, 20.0f) << "a second line adds a line height and the font's gap";
  EXPECT_LT(two.y, 25.0f);
  // Size scales the whole block.
  EXPECT_NEAR(layout.measure("Kills", 20.0f).x, one.x * 2.0f, 1e-3f);
  EXPECT_EQ(layout.measure("", 10.0f).x, 0.0f);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheBlockAroundTheOrigin) {
  const TextLayout layout(*font_);
  const std::string text = "HUD 88";
  const glm::vec2 size = layout.measure(text, 10.0f);
  // y points up: with UpperLeft the origin is the block's top left corner, so the centre lies half
  // a width right and half a height down.
  const struct {
    TextAnchor anchor;
    glm::vec2 expectedCentre;  // of the block, relative to the origin
  } cases[] = {
      {TextAnchor::UpperLeft, {size.x / 2, -size.y / 2}},
      {TextAnchor::MiddleCenter, {0, 0}},
      {TextAnchor::LowerRight, {-size.x / 2, size.y / 2}},
      {TextAnchor::MiddleLeft, {size.x / 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    std::vector<GlyphQuad> quads;
    layout.layout(text, 10.0f, c.anchor, alignmentOf(c.anchor), quads);
    ASSERT_EQ(quads.size(), 5u) << "the space draws no quad";
    const Box b = boundsOf(quads);
    // Ink sits inside the block's line box; allow a pixel of side bearing.
    EXPECT_NEAR((b.min.x + b.max.x) / 2, c.expectedCentre.x, 1.0f);
    EXPECT_NEAR((b.min.y + b.max.y) / 2, c.expectedCentre.y, 2.0f);
  }
}

TEST_F(TextLayoutTest, AlignmentLinesUpTheLinesOfABlock) {
  const TextLayout layout(*font_);
  const std::string text = "WWWWWW\nii";
  auto lineEdges = [&](TextAlignment alignment) {
    std::vector<GlyphQuad> quads;
    layout.layout(text, 10.0f, TextAnchor::MiddleCenter, alignment, quads);
    Box first, second;
    for (const GlyphQuad& q : quads) {
      // The block is centred on the origin, so its two lines meet near y = 0 and the upper one's
      // quads start above that.
      Box& line = q.min.y > 0.0f ? first : second;
      line.min = glm::min(line.min, q.min);
      line.max = glm::max(line.max, q.max);
    }
    return std::pair(first, second);
  };
  const auto [leftTop, leftBottom] = lineEdges(TextAlignment::Left);
  EXPECT_NEAR(leftTop.min.x, leftBottom.min.x, 1.0f);
  const auto [rightTop, rightBottom] = lineEdges(TextAlignment::Right);
  EXPECT_NEAR(rightTop.max.x, rightBottom.max.x, 1.0f);
  const auto [centreTop, centreBottom] = lineEdges(TextAlignment::Center);
  EXPECT_NEAR(centreTop.min.x + centreTop.max.x, centreBottom.min.x + centreBottom.max.x, 1.5f);
}

TEST_F(TextLayoutTest, MalformedUtf8DrawsPlaceholdersAndNeverOverruns) {
  const TextLayout layout(*font_);
  // A broken sequence counts as one placeholder: a, the stray byte and b give 3, and E2 82 before
  // z gives 1 + 1 = 2. The stray byte's literal is split because \x80b would take the b as another
  // hex digit.
  const struct {
    std::string what;
    std::string text;
    size_t quads;
  } cases[] = {
      {"Latin-1 in UTF-8", "caf\xC3\xA9", 4},
      {"stray continuation byte",
       "a\x80"
       "b",
       3},
      {"truncated sequence at the end", "ab\xE2\x82", 3},
      {"sequence cut short by a plain character", "\xE2\x82z", 2},
      {"character outside the atlas", "\xE2\x82\xAC", 1},  // euro sign -> '?'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GlyphQuad> quads;
    layout.layout(c.text, 10.0f, TextAnchor::LowerLeft, TextAlignment::Left, quads);
    EXPECT_EQ(quads.size(), c.quads);
  }
}

TEST(FontTest, UnreadableFilesAreReportedNotLoaded) {
  std::vector<std::string> errors;
  auto previous = log::setSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  const auto junk = std::filesystem::temp_directory_path() / "kavorel-not-a-font.ttf";
  std::ofstream(junk) << "definitely not a font";
  EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(Font::load(junk.string()), nullptr);
  std::filesystem::remove(junk);
  // Restored before the assertions: a failing ASSERT returns at once and would leave a sink that
  // refers to the dead local errors.
  log::setSink(previous);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_NE(errors[1].find("kavorel-not-a-font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace kv::render
