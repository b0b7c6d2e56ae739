#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace kv::render {

// Everything baking a face produces: the atlas's texels (bottom row first, as a Texture holds
// them), each glyph's quad and place, and the face's metrics.
struct BakedFace {
  int width = 0, height = 0;
  std::vector<std::uint8_t> texels;
  std::array<Glyph, Font::kCodepointCount> glyphs{};
  float bakedHeight = 0, ascent = 0, descent = 0, lineGap = 0;
  int padding = 1;
};

// Baked font atlases kept between launches in the player's cache folder, beside the program
// binaries: a distance-field bake takes tens of milliseconds on every core, reading it back a
// millisecond. A file holds:
//   "KVFA", format version (u32), key (u64), atlas width (u32), height (u32), checksum of the
//   rest (u64); bakedHeight, ascent, descent, lineGap (f32), padding (u32); every glyph's
//   nine f32 fields in order; the texels
// little-endian. The key stands for everything the bake was made from (the font's bytes, the
// size, the glyph set, the baker's own version); a file with another key, another version or
// anything that does not add up is passed over with a line naming it, and the caller bakes
// and stores a new one over it.
class FontAtlasCache {
 public:
  static constexpr std::uint32_t kFormatVersion = 1;

  explicit FontAtlasCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The face stored under `name` when it was baked from exactly `key`; otherwise nothing, with
  // the file and the reason logged (missing or outdated at debug level, damaged as errors).
  std::optional<BakedFace> load(std::string_view name, std::uint64_t key) const;
  // Replaces the file for `name` in one step. False, logged, when it cannot be written.
  bool store(std::string_view name, std::uint64_t key, const BakedFace& face) const;

  std::filesystem::path fileFor(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace kv::render
