#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// What the caches in the player's cache folder share: their files are shortcuts the game can
// always make again, so reading one never fails louder than a log line, and writing one
// replaces the old file in a single step.

// 64-bit FNV-1a: a quick hash for telling stale or damaged cache files apart, not a secure one.
std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size,
                    std::uint64_t hash = 14695981039346656037ull);
std::uint64_t fnv1a(std::string_view text);
// The same scheme taken eight bytes at a step (the tail a byte at a time): several times
// quicker over the megabytes of a font and its atlas, which are hashed at every start.
std::uint64_t fnv1aWords(const std::uint8_t* data, std::size_t size,
                         std::uint64_t hash = 14695981039346656037ull);

// Appends `bytes` bytes of `value`, least significant first.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes);

// Reads little-endian fields in order from memory the caller has checked is long enough.
class LittleEndianReader {
 public:
  explicit LittleEndianReader(const std::uint8_t* data) : at_(data) {}
  std::uint64_t take(int bytes);
  const std::uint8_t* at() const { return at_; }

 private:
  const std::uint8_t* at_;
};

// A name as a file name: letters and digits stay, anything else turns into '-'.
std::string cacheFileStem(std::string_view name);

// The whole of a cache file. Nothing when it is missing (logged at debug level), not a plain
// file, larger than `largest` or unreadable (errors); each line starts with `where` and ends
// saying the cache is passed over: `instead` is what the caller does then ("compiling").
std::optional<std::vector<std::uint8_t>> readCacheFile(const std::filesystem::path& path,
                                                       std::string_view where,
                                                       std::uintmax_t largest,
                                                       std::string_view instead);

// Puts `bytes` at `path` in one step (written beside it, then renamed over it), making the
// folder when needed, so that a start killed half way never leaves half a file for the next
// one. False, with an error starting with `cache` ("shader cache"), when it cannot.
bool replaceCacheFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                      std::string_view cache);

}  // namespace kv
