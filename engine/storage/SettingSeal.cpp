/*
 * Turns a setting into an enciphered, authenticated blob and back. sealSetting packs type, name
 * and value into a plain buffer and boxes it behind a format byte and nonce. openSetting undoes
 * this in a fixed order: size and format, authentication, name, then the value by its type tag, so
 * nothing inside the box is interpreted before it has been authenticated. The append and read
 * helpers must mirror each other, because blobs already on disk depend on that layout.
 */
#include "engine/storage/SettingSeal.h"

#include <sodium.h>

#include <cstring>
#include <string>

#include "engine/storage/SealingKey.h"

namespace kv {
namespace {

// Layout of a sealed setting: format byte, nonce, then the box (authenticator and cipher text).
// The opened box holds: type byte, setting key length (4 bytes, little endian), setting key, and
// the value (int and float: 4 bytes little endian; bool: 1 byte; string: its bytes).
constexpr std::uint8_t kFormat = 1;
// With the 24-byte nonce of crypto_secretbox this is 25, the offset at which the box starts.
constexpr std::size_t kHeaderSize = 1 + crypto_secretbox_NONCEBYTES;
constexpr std::size_t kKeyLengthSize = 4;

// Plain text of a value only ever lives in one of these, wiped when it goes.
class WipedBytes {
 public:
  explicit WipedBytes(std::size_t size = 0) : bytes_(size) {}
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Shifting fixes the byte order on any machine: 0x01020304 is stored as 04 03 02 01.
void appendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Starts at the highest byte, in[3], to undo appendUint32. The caller must have made sure that
// four bytes are there.
std::uint32_t readUint32(const std::uint8_t* in) {
  std::uint32_t value = 0;
  for (int byte = 3; byte >= 0; --byte) value = (value << 8) | in[byte];
  return value;
}

void appendValue(std::vector<std::uint8_t>& out, const SettingValue& value) {
  if (const auto* number = std::get_if<int>(&value)) {
    appendUint32(out, static_cast<std::uint32_t>(*number));
  } else if (const auto* real = std::get_if<float>(&value)) {
    std::uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so values such as -0.0 come back
    // exactly.
    std::memcpy(&bits, real, sizeof bits);
    appendUint32(out, bits);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    out.insert(out.end(), text->begin(), text->end());
  } else {
    // std::get throws for anything but bool, so a new SettingValue alternative needs its own
    // branch above.
    out.push_back(std::get<bool>(value) ? 1 : 0);
  }
}

std::variant<SettingValue, SealProblem> readValue(std::uint8_t type, const std::uint8_t* bytes,
                                                  std::size_t size) {
  switch (type) {
    case static_cast<std::uint8_t>(SettingType::Int):
      // The size must match exactly: an Int of 3 or 5 bytes falls through to Malformed. Only
      // strings take any length, including zero.
      if (size == 4) return static_cast<int>(readUint32(bytes));
      break;
    case static_cast<std::uint8_t>(SettingType::Float):
      if (size == 4) {
        const std::uint32_t bits = readUint32(bytes);
        float real = 0.0f;
        std::memcpy(&real, &bits, sizeof real);
        return real;
      }
      break;
    case static_cast<std::uint8_t>(SettingType::String):
      return std::string(reinterpret_cast<const char*>(bytes), size);
    case static_cast<std::uint8_t>(SettingType::Bool):
      if (size == 1 && bytes[0] <= 1) return bytes[0] == 1;
      break;
    default:
      break;
  }
  return SealProblem::Malformed;
}

}  // namespace

std::vector<std::uint8_t> sealSetting(const SealingKey& key, std::string_view settingKey,
                                      const SettingValue& value) {
  WipedBytes plain;
  plain.bytes().push_back(static_cast<std::uint8_t>(typeOf(value)));
  // The length marks where the name ends. Without it, name "ab" with text "c" and name "a" with
  // text "bc" would give the same plain bytes.
  appendUint32(plain.bytes(), static_cast<std::uint32_t>(settingKey.size()));
  plain.bytes().insert(plain.bytes().end(), settingKey.begin(), settingKey.end());
  appendValue(plain.bytes(), value);

  // A bool named "won" has 1 + 4 + 3 + 1 = 9 plain bytes, so its blob takes 25 + 16 + 9 = 50.
  std::vector<std::uint8_t> sealed(kHeaderSize + crypto_secretbox_MACBYTES + plain.bytes().size());
  sealed[0] = kFormat;
  unsigned char* nonce = sealed.data() + 1;
  // The nonce is stored in the clear because opening needs it. It must not repeat under one key,
  // or the cipher no longer hides the values.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + kHeaderSize, plain.bytes().data(), plain.bytes().size(),
                        nonce, key.bytes());
  return sealed;
}

std::variant<SettingValue, SealProblem> openSetting(const SealingKey& key,
                                                    std::string_view settingKey,
                                                    std::span<const std::uint8_t> sealed) {
  // Anything under 25 + 16 = 41 bytes is refused here, which also keeps the two subtractions below
  // from wrapping around.
  if (sealed.size() < kHeaderSize + crypto_secretbox_MACBYTES || sealed[0] != kFormat) {
    return SealProblem::Damaged;
  }
  const std::size_t boxSize = sealed.size() - kHeaderSize;
  WipedBytes plain(boxSize - crypto_secretbox_MACBYTES);
  if (crypto_secretbox_open_easy(plain.bytes().data(), sealed.data() + kHeaderSize, boxSize,
                                 sealed.data() + 1, key.bytes()) != 0) {
    return SealProblem::Damaged;
  }

  const std::vector<std::uint8_t>& bytes = plain.bytes();
  if (bytes.size() < 1 + kKeyLengthSize) return SealProblem::Malformed;
  const std::size_t keyLength = readUint32(bytes.data() + 1);
  const std::size_t valueStart = 1 + kKeyLengthSize + keyLength;
  // The first test covers a 32-bit size_t, where a length of 0xFFFFFFFF would wrap valueStart
  // round to 4 and pass the second. An empty value, with valueStart equal to the size, is allowed
  // through to readValue.
  if (keyLength > bytes.size() || valueStart > bytes.size()) return SealProblem::Malformed;
  const std::string_view sealedFor(reinterpret_cast<const char*>(bytes.data() + 1 + kKeyLengthSize),
                                   keyLength);
  if (sealedFor != settingKey) return SealProblem::OtherKey;
  return readValue(bytes[0], bytes.data() + valueStart, bytes.size() - valueStart);
}

}  // namespace kv
