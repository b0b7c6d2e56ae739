/*
 * Shared tools for cache files: hashes to compare contents, little-endian fields, file names made
 * from arbitrary names, and whole-file reading and replacing. Failures to read or write are logged
 * and returned as nothing or false, so the caller can rebuild the data. A new file is written in
 * full under a temporary name and only then renamed to its real one.
 */
#include "engine/storage/CacheFile.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileCheck.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Unique among the processes and threads writing into one cache folder at once.
fs::path temporaryBeside(const fs::path& file) {
  // The process id separates processes and the counter separates calls within one, so two writers
  // of the same cache file never share a temporary.
  static std::atomic<unsigned> counter{0};
  return fs::path(file.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
}

}  // namespace

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
  // The product wraps at 64 bits, as FNV intends. Passing an earlier result as `hash` continues it
  // over further data.
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 1099511628211ull;
  }
  return hash;
}

std::uint64_t fnv1a(std::string_view text) {
  return fnv1a(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint64_t fnv1aWords(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
  // For 20 bytes, 16 go through as two words and the last 4 one at a time. From 8 bytes up the
  // result differs from fnv1a, so the two cannot stand in for each other.
  const std::size_t whole = size - size % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t word = 0;
    // Copied because the data need not be aligned for a 64-bit read. The word takes the machine's
    // byte order, and so does the hash.
    std::memcpy(&word, data + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  return fnv1a(data + whole, size - whole, hash);
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  // Writing 0x1234 in 2 bytes appends 0x34, then 0x12; higher bytes that do not fit are dropped.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t LittleEndianReader::take(int bytes) {
  std::uint64_t value = 0;
  // Widened before the shift, since a byte promotes only to int, too narrow for the upper half of
  // the value.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at_[i]) << (8 * i);
  at_ += bytes;
  return value;
}

std::string cacheFileStem(std::string_view name) {
  std::string stem(name);
  for (char& c : stem) {
    // Compared by range, so the locale has no say. Each byte of a multi-byte character becomes its
    // own '-', and different names can share a stem: "a/b" and "a b" both give "a-b".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '-';
  }
  return stem.empty() ? "-" : stem;
}

std::optional<std::vector<std::uint8_t>> readCacheFile(const fs::path& path, std::string_view where,
                                                       std::uintmax_t largest,
                                                       std::string_view instead) {
  const std::string said(where);
  const std::string doing(instead);
  const FileCheck check = checkFile(path);
  if (check.kind == FileCheck::Kind::Missing) {
    log::debug(said + " does not exist yet; " + doing);
    return std::nullopt;
  }
  if (check.kind != FileCheck::Kind::Regular) {
    log::error(said + " is " + (check.what.empty() ? "not a file" : check.what) + "; " + doing +
               " instead");
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (check.size > largest) {
    log::error(said + " is " + std::to_string(check.size) + " bytes, too large to be ours; " +
               doing + " and replacing it");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(check.size));
  std::ifstream in(path, std::ios::binary);
  if (in) {
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that shrank after the check gives a short read and counts as unreadable. An empty file
  // passes and returns an empty vector, which is not the same as nothing.
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    log::error(said + " cannot be read; " + doing + " instead");
    return std::nullopt;
  }
  return bytes;
}

bool replaceCacheFile(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                      std::string_view cache) {
  const std::string name(cache);
  std::error_code error;
  // A failure here is not handled at once: the write below then fails too and quotes this error.
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary = temporaryBeside(path);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only at that point is still seen by the
    // check.
    file.close();
    if (!file) {
      log::error(name + ": cannot write " + temporary.string() +
                 (error ? " (" + error.message() + ")" : std::string()) +
                 "; it will be made again next time");
      fs::remove(temporary, error);
      return false;
    }
  }
  // Both names are in the same folder, so the rename replaces the old file whole, and readers see
  // either the old contents or the new.
  fs::rename(temporary, path, error);
  if (error) {
    log::error(name + ": cannot put " + path.string() + " in place: " + error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace kv
