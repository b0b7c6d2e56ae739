#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::render {

// A linked program as the driver hands it out (glGetProgramBinary): an opaque blob in one of
// the driver's own formats.
struct ProgramBinary {
  std::uint32_t format = 0;
  std::vector<std::uint8_t> bytes;
};

// The GL implementation whose binaries the cache holds: its vendor, renderer and version
// strings (a driver update changes the version, so its binaries never meet the old ones) and
// the binary formats it accepts.
struct ProgramBinaryDriver {
  std::string identity;
  std::vector<std::uint32_t> formats;
};

// Linked shader programs kept between launches, one file per program in the player's cache
// folder, so a second start loads what the first one compiled. A file holds:
//   "KVPB", format version (u32), hash of the driver's identity (u64), hash of the program's
//   sources (u64), binary format (u32), binary length (u32), checksum of the binary (u64),
//   the binary
// little-endian. Anything that does not match the driver and sources asked for, or does not
// add up, is not loaded: the caller compiles and stores a new binary over it. A cache is only
// a shortcut, so nothing here fails louder than a log line.
class ProgramBinaryCache {
 public:
  static constexpr std::uint32_t kFormatVersion = 1;

  // $XDG_CACHE_HOME/kavorel, else $HOME/.cache/kavorel (either may be null; relative values are
  // ignored). Empty when neither gives an absolute folder.
  static std::filesystem::path defaultFolder(const char* xdgCacheHome, const char* home);

  ProgramBinaryCache(std::filesystem::path folder, ProgramBinaryDriver driver);

  // The binary stored for `program` when it was built from exactly `sources` by this driver;
  // otherwise nothing, with the file and the reason logged (missing or outdated files at debug
  // level, damaged ones as errors).
  std::optional<ProgramBinary> load(std::string_view program, std::string_view sources) const;
  // Replaces the file for `program` in one step (written aside, then renamed over it), so a
  // reader never sees half a file. False, logged, when it cannot be written.
  bool store(std::string_view program, std::string_view sources, const ProgramBinary& binary) const;

  std::filesystem::path fileFor(std::string_view program) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  ProgramBinaryDriver driver_;
  std::uint64_t driverHash_;
};

}  // namespace kv::render
