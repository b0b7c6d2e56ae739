#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace kv {

// The per-player secret that seals secure settings. It is read from (or first written to) a file
// only its owner may read, and held in memory that libsodium keeps out of swap and wipes when
// released. Nothing about it is ever logged except the file's path.
class SealingKey {
 public:
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kIdSize = 16;
  using Id = std::array<std::uint8_t, kIdSize>;

  // Loads the key file, creating it (mode 0600) when there is none. A file that cannot serve as
  // a key (unreadable, wrong size, not a plain file) is reported, moved aside and never deleted,
  // and a new key takes its place; loose permissions are reported and tightened. Empty only when
  // no key can be had at all; the reason is in the log.
  static std::optional<SealingKey> loadOrCreate(const std::filesystem::path& file);

  SealingKey(SealingKey&& other) noexcept;
  SealingKey& operator=(SealingKey&& other) noexcept;
  SealingKey(const SealingKey&) = delete;
  SealingKey& operator=(const SealingKey&) = delete;
  ~SealingKey();

  const unsigned char* bytes() const { return bytes_; }
  // Tells keys apart without revealing them (a keyed hash of a fixed text). Stored beside each
  // sealed value, so that values sealed under another key are recognised as such.
  const Id& id() const { return id_; }

 private:
  explicit SealingKey(unsigned char* bytes);

  unsigned char* bytes_;
  Id id_{};
};

}  // namespace kv
