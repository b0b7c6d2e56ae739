/*
 * Turns UTF-8 text into positioned glyph quads. layout first calls measure for the size of the
 * whole block, places that block by the anchor, then walks the text again line by line, shifting
 * each line within the block by the alignment. Both passes decode through nextCodepoint and scale
 * the same font metrics, so measured and placed widths agree.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace kv::render {
namespace {

// Decodes one UTF-8 sequence at `cursor` and moves past it. A malformed or truncated sequence
// reads as one U+FFFD (drawn as '?') covering its lead and the continuation bytes that were
// valid, so bad input never stalls, overruns or swallows the next character.
char32_t nextCodepoint(std::string_view text, size_t& cursor) {
  // The caller must make sure that cursor is inside the text. The bytes C3 A9 decode as 3 << 6 |
  // 0x29 = 0xE9.
  const auto lead = static_cast<unsigned char>(text[cursor++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    if (cursor >= text.size()) return 0xFFFD;
    const auto next = static_cast<unsigned char>(text[cursor]);
    // The offending byte is not consumed, so the next call starts on it; a '\n' after a cut-off
    // sequence still ends the line.
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (next & 0x3F);
    ++cursor;
  }
  return value;
}

// Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 5 % 3 = 2 and
// row 5 / 3 = 1.
int horizontalPart(TextAnchor anchor) {
  return static_cast<int>(anchor) % 3;
}
int verticalPart(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}

}  // namespace

TextAlignment alignmentOf(TextAnchor anchor) {
  // Works because TextAlignment has the same left, centre, right order as the anchor's columns.
  return static_cast<TextAlignment>(horizontalPart(anchor));
}

float TextLayout::lineWidth(std::string_view text, size_t& cursor, float scale) const {
  float width = 0.0f;
  while (cursor < text.size()) {
    if (text[cursor] == '\n') {
      ++cursor;
      break;
    }
    width += font_.glyph(nextCodepoint(text, cursor)).advance * scale;
  }
  return width;
}

glm::vec2 TextLayout::measure(std::string_view text, float size) const {
  const float scale = size / font_.bakedHeight();
  float widest = 0.0f;
  int lines = 0;
  size_t cursor = 0;
  do {
    widest = std::max(widest, lineWidth(text, cursor, scale));
    ++lines;
  } while (cursor < text.size());
  // lineWidth consumes the '\n', so the loop ends before counting the empty line after a final
  // one: "a\n" is two lines.
  if (!text.empty() && text.back() == '\n') ++lines;
  const float lineAdvance = (font_.bakedHeight() + font_.lineGap()) * scale;
  // The gap falls between lines only. With size 20, baked height 40 and gap 4, scale is 0.5 and
  // the advance 22, so three lines are 20 + 2 * 22 = 64 high.
  return {widest, size + static_cast<float>(lines - 1) * lineAdvance};
}

void TextLayout::layout(std::string_view text, float size, TextAnchor anchor,
                        TextAlignment alignment, std::vector<GlyphQuad>& out) const {
  if (text.empty()) return;
  const float scale = size / font_.bakedHeight();
  const glm::vec2 block = measure(text, size);
  const float lineAdvance = (font_.bakedHeight() + font_.lineGap()) * scale;

  const float blockLeft = -block.x * 0.5f * static_cast<float>(horizontalPart(anchor));
  const float blockTop = block.y * 0.5f * static_cast<float>(verticalPart(anchor));
  float baseline = blockTop - font_.ascent() * scale;

  size_t cursor = 0;
  for (;;) {
    size_t measureCursor = cursor;
    const float width = lineWidth(text, measureCursor, scale);
    // Left, Center and Right count as 0, 1 and 2 halves of the spare width: a 60-wide line in a
    // 100-wide block starts 0, 20 or 40 in.
    float pen = blockLeft + (block.x - width) * 0.5f * static_cast<float>(alignment);
    while (cursor < text.size() && text[cursor] != '\n') {
      const Glyph& g = font_.glyph(nextCodepoint(text, cursor));
      // A glyph without width, such as a space, adds no quad but still moves the pen.
      if (g.right > g.left) {
        out.push_back({{pen + g.left * scale, baseline + g.bottom * scale},
                       {pen + g.right * scale, baseline + g.top * scale},
                       {g.u0, g.v0},
                       {g.u1, g.v1}});
      }
      pen += g.advance * scale;
    }
    if (cursor >= text.size()) break;
    ++cursor;  // past '\n'
    baseline -= lineAdvance;
  }
}

}  // namespace kv::render
