#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace kv::render {

// One glyph as baked: its quad relative to the pen on the baseline (y up) and its place in the
// atlas, both in baked pixels / atlas uv.
struct Glyph {
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

// A TrueType font baked once into an RGBA atlas (white, coverage in alpha) for 3D and interface
// text. Covers printable ASCII and Latin-1; other characters are drawn as '?'.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int kFirstCodepoint = 32;
  static constexpr int kCodepointCount = 224;  // 32..255

  // Null (with an error naming the file) when the file is missing or not a usable font.
  static std::unique_ptr<Font> load(const std::string& path = kDefaultPath,
                                    float bakedPixelHeight = 48.0f);

  const Texture& atlas() const { return *atlas_; }
  const Glyph& glyph(char32_t codepoint) const;
  // Height the glyphs were baked at: ascent - descent.
  float bakedHeight() const { return bakedHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }

 private:
  Font() = default;
  std::unique_ptr<Texture> atlas_;
  std::array<Glyph, kCodepointCount> glyphs_{};
  float bakedHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace kv::render
