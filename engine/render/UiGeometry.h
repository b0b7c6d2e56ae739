#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DynamicGeometry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextLayout.h"

namespace kv::render {

// Builds the interface overlay in pixels: items in increasing sorting order (stable), rects
// cut to their fill amount or nine-sliced, texts placed in their rects, one quad a glyph that
// draws its shadow, outline and fill at once.
class UiGeometry {
 public:
  // The bold face, baked on first use, is kept in `atlases` when given.
  explicit UiGeometry(const Font& font, const FontAtlasCache* atlases = nullptr)
      : font_(font), atlases_(atlases), layout_(font) {}

  // The items whose sorting order is in [fromOrder, belowOrder); all of them by default.
  // `leaveOut`, an index into frame.ui, is left out (drawn some other way).
  void build(const RenderFrame& frame, RenderStats& stats, DynamicGeometry& out,
             int fromOrder = std::numeric_limits<int>::min(),
             int belowOrder = std::numeric_limits<int>::max(),
             std::optional<uint32_t> leaveOut = std::nullopt);
  // The index of the item drawn first of all when it is a plain colour over the whole of
  // `size` (the dim behind a menu): a pass that touches every pixel anyway can mix it in.
  static std::optional<uint32_t> firstWindowTint(const RenderFrame& frame, glm::vec2 size);
  // The sorting order of the last item drawn that is an opaque colour over the whole of
  // `size`: nothing drawn before it can be seen.
  static std::optional<int> windowCoverOrder(const RenderFrame& frame, glm::vec2 size);

 private:
  void addRect(const UiItem& item, DynamicGeometry& out);
  void addSliced(const UiItem& item, DynamicGeometry& out);
  void addRadial(const UiItem& item, DynamicGeometry& out);
  void addText(const RenderFrame& frame, const UiItem& item, RenderStats& stats,
               DynamicGeometry& out);
  // The font and layout for a weight; the bold face is baked the first time it is asked for.
  const TextLayout& layoutFor(FontWeight weight);
  const Font& fontFor(FontWeight weight);

  const Font& font_;
  const FontAtlasCache* atlases_;
  TextLayout layout_;
  std::unique_ptr<Font> bold_;
  std::unique_ptr<TextLayout> boldLayout_;
  bool boldTried_ = false;
  std::vector<uint32_t> order_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<DynamicVertex> polygon_;
};

}  // namespace kv::render
