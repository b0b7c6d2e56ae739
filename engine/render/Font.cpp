#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace kv::render {

std::unique_ptr<Font> Font::load(const std::string& path, float bakedPixelHeight) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    log::error("font '" + path + "': cannot open the file");
    return nullptr;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  stbtt_fontinfo info;
  if (bytes.empty() || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
      !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    log::error("font '" + path + "': not a TrueType font");
    return nullptr;
  }

  constexpr int kAtlasWidth = 1024;
  // Room for every glyph at up to 48 pixels; larger bakes (crisp titles) get twice the rows.
  const int atlasHeight = bakedPixelHeight > 48.0f ? 1024 : 512;
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasWidth) * atlasHeight);
  std::vector<stbtt_packedchar> packed(kCodepointCount);
  stbtt_pack_context pack;
  // Two pixels of padding keep linear filtering from bleeding a neighbour into a glyph.
  if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, atlasHeight, 0, 2, nullptr)) {
    log::error("font '" + path + "': cannot start packing the atlas");
    return nullptr;
  }
  const int ok = stbtt_PackFontRange(&pack, bytes.data(), 0, bakedPixelHeight, kFirstCodepoint,
                                     kCodepointCount, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) {
    log::error("font '" + path + "': glyphs do not fit the atlas at this size");
    return nullptr;
  }

  std::unique_ptr<Font> font(new Font());
  const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->bakedHeight_ = bakedPixelHeight;
  font->ascent_ = static_cast<float>(ascent) * scale;
  font->descent_ = static_cast<float>(descent) * scale;
  font->lineGap_ = static_cast<float>(gap) * scale;

  // The packer writes rows top-down; textures here are bottom-up, so rows are flipped and v
  // measured from the bottom.
  font->atlas_ =
      std::make_unique<Texture>(kAtlasWidth, atlasHeight, "font:" + path, TextureWrap::Clamp,
                                TextureFilter::Linear, TextureFormat::Coverage);
  for (int y = 0; y < atlasHeight; ++y) {
    std::copy_n(coverage.begin() + static_cast<std::ptrdiff_t>(y) * kAtlasWidth, kAtlasWidth,
                font->atlas_->pixel(0, atlasHeight - 1 - y));
  }
  const auto w = static_cast<float>(kAtlasWidth);
  const auto h = static_cast<float>(atlasHeight);
  for (int i = 0; i < kCodepointCount; ++i) {
    const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
    Glyph& g = font->glyphs_[static_cast<size_t>(i)];
    g.left = p.xoff;
    g.right = p.xoff2;
    g.top = -p.yoff;
    g.bottom = -p.yoff2;
    g.u0 = static_cast<float>(p.x0) / w;
    g.u1 = static_cast<float>(p.x1) / w;
    g.v0 = 1.0f - static_cast<float>(p.y1) / h;
    g.v1 = 1.0f - static_cast<float>(p.y0) / h;
    g.advance = p.xadvance;
  }
  return font;
}

const Glyph& Font::glyph(char32_t codepoint) const {
  if (codepoint < static_cast<char32_t>(kFirstCodepoint) ||
      codepoint >= static_cast<char32_t>(kFirstCodepoint + kCodepointCount)) {
    codepoint = U'?';
  }
  return glyphs_[codepoint - static_cast<char32_t>(kFirstCodepoint)];
}

}  // namespace kv::render
