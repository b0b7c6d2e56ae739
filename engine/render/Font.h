#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace kv::render {

struct BakedFace;
class FontAtlasCache;

// One glyph as baked: its quad relative to the pen on the baseline (y up) and its place in the
// atlas, both in baked pixels / atlas uv. The quad reaches padding() pixels beyond the glyph's
// outline on every side, where the distances an outline and a shadow are drawn from lie.
struct Glyph {
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

// A TrueType font baked once into a one-byte distance atlas for 3D and interface text: each
// texel holds how far it lies from the glyph's outline, kEdgeValue on the outline, rising
// inward and falling outward by valuePerPixel() for every baked pixel. One draw of a glyph
// then gives its fill, an outline of any width up to the padding, and a soft shadow (the text
// shader), crisp at any size. Covers printable ASCII and Latin-1; other characters are drawn
// as '?'.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int kFirstCodepoint = 32;
  static constexpr int kCodepointCount = 224;  // 32..255
  // The outline's value, out of 1 (a byte's 128).
  static constexpr float kEdgeValue = 128.0f / 255.0f;
  static constexpr float kDefaultBakedHeight = 48.0f;

  // Null (with an error naming the file) when the file is missing or not a usable font. With a
  // cache, an atlas baked from the same file at the same size by an earlier start is read back
  // instead of baked, and a fresh bake is stored for the next one.
  static std::unique_ptr<Font> load(const std::string& path = kDefaultPath,
                                    float bakedPixelHeight = kDefaultBakedHeight,
                                    const FontAtlasCache* cache = nullptr);

  const Texture& atlas() const { return *atlas_; }
  const Glyph& glyph(char32_t codepoint) const;
  // Height the glyphs were baked at: ascent - descent.
  float bakedHeight() const { return bakedHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }
  // How far (baked pixels) the stored distances reach outside a glyph's outline: the widest
  // outline or farthest shadow a glyph's quad has room for.
  float padding() const { return static_cast<float>(padding_); }
  // The change of a stored value (out of 1) over one baked pixel of distance.
  float valuePerPixel() const { return kEdgeValue / padding(); }
  // The same change over the width and the height of the atlas.
  glm::vec2 valuePerUv() const;

 private:
  Font() = default;
  static std::unique_ptr<Font> fromFace(BakedFace face, const std::string& path);
  std::unique_ptr<Texture> atlas_;
  std::array<Glyph, kCodepointCount> glyphs_{};
  float bakedHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int padding_ = 1;
};

}  // namespace kv::render
