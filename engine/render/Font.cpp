#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace kv::render {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 2048;
// The stored distances reach this far outside a glyph, as a share of the baked height: room
// for the widest outline the interface draws (about a ninth of the text's height) with its
// anti-aliased edge, and for a shadow moved a sixth of the height.
constexpr float kPaddingPerHeight = 0.17f;
// Texels of nothing between neighbours, so that linear filtering and a shadow's shifted read
// near a quad's border never pick up the next glyph.
constexpr int kGap = 2;
// Threads a face is baked on at most.
constexpr unsigned kMaxBakers = 8;

// One glyph's distances as stb_truetype baked them; empty for a glyph with no outline (space).
struct GlyphBitmap {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, xoff = 0, yoff = 0;
  GlyphBitmap() = default;
  GlyphBitmap(const GlyphBitmap&) = delete;
  GlyphBitmap& operator=(const GlyphBitmap&) = delete;
  ~GlyphBitmap() { stbtt_FreeSDF(pixels, nullptr); }
};

// Places every rect in a kAtlasWidth x height atlas; false when they do not all fit.
bool pack(std::vector<stbrp_rect>& rects, int height) {
  std::vector<stbrp_node> nodes(kAtlasWidth);
  stbrp_context context;
  stbrp_init_target(&context, kAtlasWidth, height, nodes.data(), kAtlasWidth);
  return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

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

  std::unique_ptr<Font> font(new Font());
  const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
  font->padding_ = std::max(1, static_cast<int>(std::ceil(bakedPixelHeight * kPaddingPerHeight)));
  const float valuePerPixel = 128.0f / static_cast<float>(font->padding_);
  std::vector<GlyphBitmap> bitmaps(kCodepointCount);
  // Each texel's distance is measured to every edge of its glyph: tens of milliseconds a face
  // on one core, so the glyphs are shared out between the cores (stb_truetype only reads the
  // font while it bakes).
  std::atomic<int> next{0};
  const auto bake = [&] {
    for (int i = next++; i < kCodepointCount; i = next++) {
      GlyphBitmap& b = bitmaps[static_cast<size_t>(i)];
      b.pixels = stbtt_GetCodepointSDF(&info, scale, kFirstCodepoint + i, font->padding_, 128,
                                       valuePerPixel, &b.width, &b.height, &b.xoff, &b.yoff);
      if (!b.pixels) b.width = b.height = 0;
    }
  };
  {
    std::vector<std::jthread> helpers;
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBakers);
    for (unsigned t = 1; t < cores; ++t) helpers.emplace_back(bake);
    bake();
  }
  std::vector<stbrp_rect> rects(kCodepointCount);
  for (int i = 0; i < kCodepointCount; ++i) {
    const GlyphBitmap& b = bitmaps[static_cast<size_t>(i)];
    stbrp_rect& r = rects[static_cast<size_t>(i)];
    r.id = i;
    r.w = b.width + kGap;
    r.h = b.height + kGap;
  }
  // The fewest rows that hold every glyph, in steps of 128: a face baked 48 pixels high takes
  // about half a megabyte.
  int atlasHeight = 0;
  for (int height = 128; height <= kMaxAtlasHeight && !atlasHeight; height += 128) {
    if (pack(rects, height)) atlasHeight = height;
  }
  if (!atlasHeight) {
    log::error("font '" + path + "': glyphs do not fit the atlas at this size");
    return nullptr;
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->bakedHeight_ = bakedPixelHeight;
  font->ascent_ = static_cast<float>(ascent) * scale;
  font->descent_ = static_cast<float>(descent) * scale;
  font->lineGap_ = static_cast<float>(gap) * scale;

  // stb_truetype writes rows top-down; textures here are bottom-up, so rows are flipped and v
  // measured from the bottom. Texels no glyph covers are 0: far outside every outline.
  font->atlas_ =
      std::make_unique<Texture>(kAtlasWidth, atlasHeight, "font:" + path, TextureWrap::Clamp,
                                TextureFilter::Linear, TextureFormat::Coverage);
  std::fill_n(font->atlas_->pixel(0, 0), font->atlas_->pixels().size(), uint8_t{0});
  const auto w = static_cast<float>(kAtlasWidth);
  const auto h = static_cast<float>(atlasHeight);
  for (int i = 0; i < kCodepointCount; ++i) {
    const GlyphBitmap& b = bitmaps[static_cast<size_t>(i)];
    const stbrp_rect& r = rects[static_cast<size_t>(i)];
    // The glyph fills its rect but for the gap on its right and below it.
    const int x0 = r.x;
    const int top = r.y;  // rows counted from the atlas's top, as the bitmap's are
    for (int y = 0; y < b.height; ++y) {
      std::copy_n(b.pixels + static_cast<std::ptrdiff_t>(y) * b.width, b.width,
                  font->atlas_->pixel(x0, atlasHeight - 1 - (top + y)));
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, kFirstCodepoint + i, &advance, &bearing);
    Glyph& g = font->glyphs_[static_cast<size_t>(i)];
    g.left = static_cast<float>(b.xoff);
    g.right = static_cast<float>(b.xoff + b.width);
    g.top = -static_cast<float>(b.yoff);
    g.bottom = -static_cast<float>(b.yoff + b.height);
    g.u0 = static_cast<float>(x0) / w;
    g.u1 = static_cast<float>(x0 + b.width) / w;
    g.v0 = 1.0f - static_cast<float>(top + b.height) / h;
    g.v1 = 1.0f - static_cast<float>(top) / h;
    g.advance = static_cast<float>(advance) * scale;
  }
  return font;
}

glm::vec2 Font::valuePerUv() const {
  return valuePerPixel() *
         glm::vec2(static_cast<float>(atlas_->width()), static_cast<float>(atlas_->height()));
}

const Glyph& Font::glyph(char32_t codepoint) const {
  if (codepoint < static_cast<char32_t>(kFirstCodepoint) ||
      codepoint >= static_cast<char32_t>(kFirstCodepoint + kCodepointCount)) {
    codepoint = U'?';
  }
  return glyphs_[codepoint - static_cast<char32_t>(kFirstCodepoint)];
}

}  // namespace kv::render
