#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace kv::render {

// Where the text block sits relative to its origin (3D text) or inside its rectangle
// (interface text).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };
// The face interface text is drawn in.
enum class FontWeight { Regular, Bold };

struct GlyphQuad {
  glm::vec2 min, max;  // y up, in the size's units
  glm::vec2 uvMin, uvMax;
};

// Places glyphs for UTF-8 text. `size` is the height of one line from the lowest descender to
// the highest ascender, in whatever unit the caller draws in (world units for 3D text, pixels
// for the interface); '\n' starts a new line.
class TextLayout {
 public:
  explicit TextLayout(const Font& font) : font_(font) {}

  // Width of the widest line and height of the block.
  glm::vec2 measure(std::string_view text, float size) const;
  // Appends one quad per visible glyph, the block placed by `anchor` around (0, 0). Reuses
  // `out`'s capacity: no allocation once it has grown to the longest text.
  void layout(std::string_view text, float size, TextAnchor anchor, TextAlignment alignment,
              std::vector<GlyphQuad>& out) const;

 private:
  const Font& font_;
  float lineWidth(std::string_view text, size_t& cursor, float scale) const;
};

// The alignment that matches an anchor's horizontal part (interface text lines up that way).
TextAlignment alignmentOf(TextAnchor anchor);

}  // namespace kv::render
