/*
 * Stores linked program binaries on disk, one file per program, each with a header saying which
 * driver and sources it belongs to. load() checks that header step by step and returns nothing at
 * the first mismatch, upon which the caller compiles and store() writes the same file anew. Since
 * the file name depends only on the program, a changed shader or driver replaces its old file
 * instead of adding another. Damage is logged as an error, mere staleness at debug level.
 */
#include "engine/render/gl/ProgramBinaryCache.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/storage/CacheFile.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'V', 'P', 'B'};
// In order: magic, file version, driver hash, sources hash, binary format, payload length,
// checksum; 40 bytes together. load() and store() must both follow this order, and a change to it
// needs a new kFormatVersion.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4 + 4 + 8;
// Far above any real program's binary (tens of KiB); a bigger file is not ours.
constexpr std::uintmax_t kLargestFile = 64u << 20;

}  // namespace

// Relative paths are passed over, as they would depend on the working directory. With neither
// variable usable the path is empty, which GlProgram::openBinaryCache() takes as no cache.
fs::path ProgramBinaryCache::defaultFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return fs::path(xdgCacheHome) / "kavorel";
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "kavorel";
  return {};
}

// The hash is taken from the member, as the parameter has been moved from by then; driver_ must
// therefore stay declared before driverHash_.
ProgramBinaryCache::ProgramBinaryCache(fs::path folder, ProgramBinaryDriver driver)
    : folder_(std::move(folder)),
      driver_(std::move(driver)),
      driverHash_(fnv1a(driver_.identity)) {}

fs::path ProgramBinaryCache::fileFor(std::string_view program) const {
  return folder_ / (cacheFileStem(program) + ".glbin");
}

std::optional<ProgramBinary> ProgramBinaryCache::load(std::string_view program,
                                                      std::string_view sources) const {
  const fs::path path = fileFor(program);
  const std::string where = "shader cache: " + path.string();
  const auto bytes = readCacheFile(path, where, kLargestFile, "compiling");
  if (!bytes) return std::nullopt;
  // The size is tested first, so neither the comparison nor the header reads below can run past
  // the end of a short file.
  if (bytes->size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) {
    log::error(where + " is not a program binary file; compiling and replacing it");
    return std::nullopt;
  }
  // Each take() moves on through the header, so the fields have to be read in the order they were
  // written, before any is judged.
  LittleEndianReader header(bytes->data() + kMagic.size());
  const auto version = static_cast<std::uint32_t>(header.take(4));
  const std::uint64_t driverHash = header.take(8);
  const std::uint64_t sourcesHash = header.take(8);
  ProgramBinary binary;
  binary.format = static_cast<std::uint32_t>(header.take(4));
  const std::uint64_t length = header.take(4);
  const std::uint64_t checksum = header.take(8);
  // Checked before the other fields, because their meaning depends on the version.
  if (version != kFormatVersion) {
    log::debug(where + " has file version " + std::to_string(version) + ", not " +
               std::to_string(kFormatVersion) + "; compiling and replacing it");
    return std::nullopt;
  }
  // A driver can keep its identity string and still stop offering a format, so the format is
  // checked as well as the hash.
  const bool formatOffered = std::find(driver_.formats.begin(), driver_.formats.end(),
                                       binary.format) != driver_.formats.end();
  if (driverHash != driverHash_ || !formatOffered) {
    log::debug(where + " was made by another driver (not " + driver_.identity +
               "); compiling and replacing it");
    return std::nullopt;
  }
  if (sourcesHash != fnv1a(sources)) {
    log::debug(where + " holds an older version of the shader; compiling and replacing it");
    return std::nullopt;
  }
  const std::size_t payload = bytes->size() - kHeaderSize;
  // Catches cut-off files before the checksum is computed: a file of 1040 bytes has to state a
  // length of 1000.
  if (length != payload) {
    log::error(where + " is damaged: it should hold " + std::to_string(length) +
               " bytes of program binary but holds " + std::to_string(payload) +
               "; compiling and replacing it");
    return std::nullopt;
  }
  if (checksum != fnv1a(bytes->data() + kHeaderSize, payload)) {
    log::error(where + " is damaged: its checksum does not match; compiling and replacing it");
    return std::nullopt;
  }
  binary.bytes.assign(bytes->begin() + kHeaderSize, bytes->end());
  return binary;
}

bool ProgramBinaryCache::store(std::string_view program, std::string_view sources,
                               const ProgramBinary& binary) const {
  const fs::path path = fileFor(program);
  // The limit also keeps the size within the 4 bytes the header has for it.
  if (binary.bytes.size() > kLargestFile - kHeaderSize) return false;  // never loadable
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kHeaderSize + binary.bytes.size());
  putLittleEndian(out, kFormatVersion, 4);
  putLittleEndian(out, driverHash_, 8);
  putLittleEndian(out, fnv1a(sources), 8);
  putLittleEndian(out, binary.format, 4);
  putLittleEndian(out, binary.bytes.size(), 4);
  putLittleEndian(out, fnv1a(binary.bytes.data(), binary.bytes.size()), 8);
  out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());

  return replaceCacheFile(path, out, "shader cache");
}

}  // namespace kv::render
