/*
 * Writes a baked face to a file and reads it back, both sides sharing one order of glyph fields.
 * Loading tests the magic, version, key, sizes and checksum in turn and fills a face only when all
 * of them pass; a failed test returns nothing, which leaves the baking to the caller. Storing
 * builds the whole file in memory and fills in the checksum last, once the bytes it covers exist.
 */
#include "engine/render/FontAtlasCache.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/CacheFile.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'V', 'F', 'A'};
// Magic, version, key, width, height and checksum: 32 bytes, none of them covered by the checksum.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4 + 4 + 8;
constexpr std::size_t kGlyphFields = 9;
// Five 4-byte metrics and 224 glyphs of nine floats: 20 + 8064 = 8084 bytes ahead of the texels.
constexpr std::size_t kFaceSize = 5 * 4 + Font::kCodepointCount * kGlyphFields * 4;
// The largest atlas a face is ever baked into (1024 x 2048) with room to spare.
constexpr std::uintmax_t kLargestFile = 8u << 20;
constexpr int kLargestSide = 4096;

void putFloat(std::vector<std::uint8_t>& out, float value) {
  putLittleEndian(out, std::bit_cast<std::uint32_t>(value), 4);
}

float takeFloat(LittleEndianReader& in) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(in.take(4)));
}

// This order is the file's order for load and store alike. Changing it calls for a new
// kFormatVersion, or files already stored would pass every test and come back with their fields
// mixed up.
std::array<float*, kGlyphFields> fieldsOf(Glyph& g) {
  return {&g.left, &g.bottom, &g.right, &g.top, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance};
}

}  // namespace

fs::path FontAtlasCache::fileFor(std::string_view name) const {
  return folder_ / (cacheFileStem(name) + ".fontatlas");
}

std::optional<BakedFace> FontAtlasCache::load(std::string_view name, std::uint64_t key) const {
  const fs::path path = fileFor(name);
  const std::string where = "font cache: " + path.string();
  const auto bytes = readCacheFile(path, where, kLargestFile, "baking the font");
  if (!bytes) return std::nullopt;
  // The size is tested first, so that neither the magic comparison nor the header reads run past
  // the end.
  if (bytes->size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) {
    log::error(where + " is not a font atlas file; baking the font and replacing it");
    return std::nullopt;
  }
  LittleEndianReader header(bytes->data() + kMagic.size());
  const auto version = static_cast<std::uint32_t>(header.take(4));
  const std::uint64_t storedKey = header.take(8);
  const auto width = static_cast<int>(header.take(4));
  const auto height = static_cast<int>(header.take(4));
  const std::uint64_t checksum = header.take(8);
  // Judged before the key and the sizes, whose places may differ in another format.
  if (version != kFormatVersion) {
    log::debug(where + " has file version " + std::to_string(version) + ", not " +
               std::to_string(kFormatVersion) + "; baking the font and replacing it");
    return std::nullopt;
  }
  if (storedKey != key) {
    log::debug(where + " was baked from another font file or with other settings; baking the " +
               "font and replacing it");
    return std::nullopt;
  }
  // A stored width or height above INT_MAX turns negative as an int, so both are bounded before
  // they are multiplied.
  const bool sized = width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
  const std::size_t texels = sized ? static_cast<std::size_t>(width) * height : 0;
  // The size must match exactly: a 1024 x 512 atlas needs 32 + 8084 + 524288 = 532404 bytes.
  if (!sized || bytes->size() != kHeaderSize + kFaceSize + texels) {
    log::error(where + " is damaged: " + std::to_string(bytes->size()) + " bytes do not hold a " +
               std::to_string(width) + "x" + std::to_string(height) +
               " atlas; baking the font and replacing it");
    return std::nullopt;
  }
  if (checksum != fnv1aWords(bytes->data() + kHeaderSize, bytes->size() - kHeaderSize)) {
    log::error(where + " is damaged: its checksum does not match; baking the font and " +
               "replacing it");
    return std::nullopt;
  }

  BakedFace face;
  face.width = width;
  face.height = height;
  LittleEndianReader in(bytes->data() + kHeaderSize);
  face.bakedHeight = takeFloat(in);
  face.ascent = takeFloat(in);
  face.descent = takeFloat(in);
  face.lineGap = takeFloat(in);
  face.padding = static_cast<int>(in.take(4));
  for (Glyph& glyph : face.glyphs) {
    for (float* field : fieldsOf(glyph)) *field = takeFloat(in);
  }
  // What remains is exactly width * height bytes, by the size test above.
  face.texels.assign(in.at(), bytes->data() + bytes->size());
  return face;
}

bool FontAtlasCache::store(std::string_view name, std::uint64_t key, const BakedFace& face) const {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kHeaderSize + kFaceSize + face.texels.size());
  putLittleEndian(out, kFormatVersion, 4);
  putLittleEndian(out, key, 8);
  putLittleEndian(out, static_cast<std::uint32_t>(face.width), 4);
  putLittleEndian(out, static_cast<std::uint32_t>(face.height), 4);
  const std::size_t checksumAt = out.size();
  // Zeros hold the checksum's place until the bytes after it are written.
  putLittleEndian(out, 0, 8);
  putFloat(out, face.bakedHeight);
  putFloat(out, face.ascent);
  putFloat(out, face.descent);
  putFloat(out, face.lineGap);
  putLittleEndian(out, static_cast<std::uint32_t>(face.padding), 4);
  // Taken by copy because fieldsOf needs a glyph it may modify, and face is const.
  for (Glyph glyph : face.glyphs) {
    for (const float* field : fieldsOf(glyph)) putFloat(out, *field);
  }
  out.insert(out.end(), face.texels.begin(), face.texels.end());
  const std::uint64_t checksum = fnv1aWords(out.data() + kHeaderSize, out.size() - kHeaderSize);
  // Lowest byte first, the order in which load takes it back.
  for (int i = 0; i < 8; ++i) out[checksumAt + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  return replaceCacheFile(fileFor(name), out, "font cache");
}

}  // namespace kv::render
