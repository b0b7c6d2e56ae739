#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontAtlasCache.h"
#include "engine/storage/CacheFile.h"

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

// Everything the bake below depends on besides the font and the size; raise it whenever the
// bake changes what it makes, so atlases cached by older builds are baked again.
constexpr std::uint32_t kBakeVersion = 1;

// Stands for everything one bake is made from, for the atlas cache.
std::uint64_t bakeKey(const std::vector<unsigned char>& fontBytes, float bakedPixelHeight) {
  std::vector<std::uint8_t> settings;
  putLittleEndian(settings, kBakeVersion, 4);
  putLittleEndian(settings, std::bit_cast<std::uint32_t>(bakedPixelHeight), 4);
  putLittleEndian(settings, std::bit_cast<std::uint32_t>(kPaddingPerHeight), 4);
  putLittleEndian(settings, static_cast<std::uint32_t>(Font::kFirstCodepoint), 4);
  putLittleEndian(settings, static_cast<std::uint32_t>(Font::kCodepointCount), 4);
  putLittleEndian(settings, static_cast<std::uint32_t>(kAtlasWidth), 4);
  putLittleEndian(settings, static_cast<std::uint32_t>(kMaxAtlasHeight), 4);
  putLittleEndian(settings, static_cast<std::uint32_t>(kGap), 4);
  putLittleEndian(settings, fontBytes.size(), 8);
  return fnv1aWords(fontBytes.data(), fontBytes.size(), fnv1a(settings.data(), settings.size()));
}

// The cache file's name: the font file's and the size's, so each face has its own.
std::string cacheName(const std::string& path, float bakedPixelHeight) {
  return std::filesystem::path(path).stem().string() + "-" +
         std::to_string(std::lround(bakedPixelHeight));
}

// Bakes every glyph's distances and packs them into one atlas; nothing (logged) when they do
// not fit.
std::optional<BakedFace> bake(const stbtt_fontinfo& info, const std::string& path,
                              float bakedPixelHeight) {
  BakedFace face;
  const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
  face.padding = std::max(1, static_cast<int>(std::ceil(bakedPixelHeight * kPaddingPerHeight)));
  const float valuePerPixel = 128.0f / static_cast<float>(face.padding);
  std::vector<GlyphBitmap> bitmaps(Font::kCodepointCount);
  // Each texel's distance is measured to every edge of its glyph: tens of milliseconds a face
  // on one core, so the glyphs are shared out between the cores (stb_truetype only reads the
  // font while it bakes).
  std::atomic<int> next{0};
  const auto bakeGlyphs = [&] {
    for (int i = next++; i < Font::kCodepointCount; i = next++) {
      GlyphBitmap& b = bitmaps[static_cast<size_t>(i)];
      b.pixels = stbtt_GetCodepointSDF(&info, scale, Font::kFirstCodepoint + i, face.padding, 128,
                                       valuePerPixel, &b.width, &b.height, &b.xoff, &b.yoff);
      if (!b.pixels) b.width = b.height = 0;
    }
  };
  {
    std::vector<std::jthread> helpers;
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBakers);
    for (unsigned t = 1; t < cores; ++t) helpers.emplace_back(bakeGlyphs);
    bakeGlyphs();
  }
  std::vector<stbrp_rect> rects(Font::kCodepointCount);
  for (int i = 0; i < Font::kCodepointCount; ++i) {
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
    return std::nullopt;
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  face.bakedHeight = bakedPixelHeight;
  face.ascent = static_cast<float>(ascent) * scale;
  face.descent = static_cast<float>(descent) * scale;
  face.lineGap = static_cast<float>(gap) * scale;

  // stb_truetype writes rows top-down; textures here are bottom-up, so rows are flipped and v
  // measured from the bottom. Texels no glyph covers are 0: far outside every outline.
  face.width = kAtlasWidth;
  face.height = atlasHeight;
  face.texels.assign(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
  const auto w = static_cast<float>(kAtlasWidth);
  const auto h = static_cast<float>(atlasHeight);
  for (int i = 0; i < Font::kCodepointCount; ++i) {
    const GlyphBitmap& b = bitmaps[static_cast<size_t>(i)];
    const stbrp_rect& r = rects[static_cast<size_t>(i)];
    // The glyph fills its rect but for the gap on its right and below it.
    const int x0 = r.x;
    const int top = r.y;  // rows counted from the atlas's top, as the bitmap's are
    for (int y = 0; y < b.height; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(atlasHeight - 1 - (top + y));
      std::copy_n(b.pixels + static_cast<std::ptrdiff_t>(y) * b.width, b.width,
                  face.texels.begin() + row * kAtlasWidth + x0);
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, Font::kFirstCodepoint + i, &advance, &bearing);
    Glyph& g = face.glyphs[static_cast<size_t>(i)];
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
  return face;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::string& path, float bakedPixelHeight,
                                 const FontAtlasCache* cache) {
  const auto start = std::chrono::steady_clock::now();
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    log::error("font '" + path + "': cannot open the file");
    return nullptr;
  }
  // Read in one call: the font is read at every start, cached atlas or not.
  std::vector<unsigned char> bytes(
      static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) bytes.clear();
  stbtt_fontinfo info;
  if (bytes.empty() || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
      !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    log::error("font '" + path + "': not a TrueType font");
    return nullptr;
  }

  const std::uint64_t key = bakeKey(bytes, bakedPixelHeight);
  const std::string name = cacheName(path, bakedPixelHeight);
  if (cache) {
    if (std::optional<BakedFace> stored = cache->load(name, key)) {
      log::debug("font '" + path + "': atlas read from the cache in " +
                 std::to_string(millisecondsSince(start)) + " ms");
      return fromFace(std::move(*stored), path);
    }
  }
  std::optional<BakedFace> baked = bake(info, path, bakedPixelHeight);
  if (!baked) return nullptr;
  log::debug("font '" + path + "': atlas baked in " + std::to_string(millisecondsSince(start)) +
             " ms");
  if (cache) cache->store(name, key, *baked);
  return fromFace(std::move(*baked), path);
}

std::unique_ptr<Font> Font::fromFace(BakedFace face, const std::string& path) {
  std::unique_ptr<Font> font(new Font());
  font->atlas_ =
      std::make_unique<Texture>(face.width, face.height, "font:" + path, TextureWrap::Clamp,
                                TextureFilter::Linear, TextureFormat::Coverage);
  std::copy(face.texels.begin(), face.texels.end(), font->atlas_->pixel(0, 0));
  font->glyphs_ = face.glyphs;
  font->bakedHeight_ = face.bakedHeight;
  font->ascent_ = face.ascent;
  font->descent_ = face.descent;
  font->lineGap_ = face.lineGap;
  font->padding_ = face.padding;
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
