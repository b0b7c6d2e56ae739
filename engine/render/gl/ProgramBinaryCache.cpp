#include "engine/render/gl/ProgramBinaryCache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileCheck.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'V', 'P', 'B'};
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4 + 4 + 8;
// Far above any real program's binary (tens of KiB); a bigger file is not ours.
constexpr std::uintmax_t kLargestFile = 64u << 20;

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 1099511628211ull;
  }
  return hash;
}

std::uint64_t fnv1a(std::string_view text) {
  return fnv1a(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads the little-endian fields of a header in order.
class HeaderReader {
 public:
  explicit HeaderReader(const std::uint8_t* data) : at_(data) {}
  std::uint64_t take(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at_[i]) << (8 * i);
    at_ += bytes;
    return value;
  }

 private:
  const std::uint8_t* at_;
};

// Program names become file names: letters and digits stay, anything else turns into '-'.
std::string fileStem(std::string_view program) {
  std::string stem(program);
  for (char& c : stem) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '-';
  }
  return stem.empty() ? "-" : stem;
}

std::optional<std::vector<std::uint8_t>> readWhole(const fs::path& path, std::uintmax_t size) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

// Unique among the processes and threads writing into one cache folder at once.
fs::path temporaryBeside(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  return fs::path(file.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
}

}  // namespace

fs::path ProgramBinaryCache::defaultFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return fs::path(xdgCacheHome) / "kavorel";
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "kavorel";
  return {};
}

ProgramBinaryCache::ProgramBinaryCache(fs::path folder, ProgramBinaryDriver driver)
    : folder_(std::move(folder)),
      driver_(std::move(driver)),
      driverHash_(fnv1a(driver_.identity)) {}

fs::path ProgramBinaryCache::fileFor(std::string_view program) const {
  return folder_ / (fileStem(program) + ".glbin");
}

std::optional<ProgramBinary> ProgramBinaryCache::load(std::string_view program,
                                                      std::string_view sources) const {
  const fs::path path = fileFor(program);
  const std::string where = "shader cache: " + path.string();
  const FileCheck check = checkFile(path);
  if (check.kind == FileCheck::Kind::Missing) {
    log::debug(where + " does not exist yet; compiling");
    return std::nullopt;
  }
  if (check.kind != FileCheck::Kind::Regular) {
    log::error(where + " is " + (check.what.empty() ? "not a file" : check.what) +
               "; compiling instead");
    return std::nullopt;
  }
  if (check.size > kLargestFile) {
    log::error(where + " is " + std::to_string(check.size) +
               " bytes, too large to be a program binary; compiling and replacing it");
    return std::nullopt;
  }
  const auto bytes = readWhole(path, check.size);
  if (!bytes) {
    log::error(where + " cannot be read; compiling instead");
    return std::nullopt;
  }
  if (bytes->size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) {
    log::error(where + " is not a program binary file; compiling and replacing it");
    return std::nullopt;
  }
  HeaderReader header(bytes->data() + kMagic.size());
  const auto version = static_cast<std::uint32_t>(header.take(4));
  const std::uint64_t driverHash = header.take(8);
  const std::uint64_t sourcesHash = header.take(8);
  ProgramBinary binary;
  binary.format = static_cast<std::uint32_t>(header.take(4));
  const std::uint64_t length = header.take(4);
  const std::uint64_t checksum = header.take(8);
  if (version != kFormatVersion) {
    log::debug(where + " has file version " + std::to_string(version) + ", not " +
               std::to_string(kFormatVersion) + "; compiling and replacing it");
    return std::nullopt;
  }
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
  if (binary.bytes.size() > kLargestFile - kHeaderSize) return false;  // never loadable
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kHeaderSize + binary.bytes.size());
  put(out, kFormatVersion, 4);
  put(out, driverHash_, 8);
  put(out, fnv1a(sources), 8);
  put(out, binary.format, 4);
  put(out, binary.bytes.size(), 4);
  put(out, fnv1a(binary.bytes.data(), binary.bytes.size()), 8);
  out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());

  std::error_code error;
  fs::create_directories(folder_, error);
  const fs::path temporary = temporaryBeside(path);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
      log::error("shader cache: cannot write " + temporary.string() +
                 (error ? " (" + error.message() + ")" : std::string()) +
                 "; the shader will compile again next time");
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    log::error("shader cache: cannot put " + path.string() + " in place: " + error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace kv::render
