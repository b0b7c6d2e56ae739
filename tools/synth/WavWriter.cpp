/*
 * Turns 16-bit samples into a complete WAV image in memory and, separately, writes bytes to disk.
 */
#include "tools/synth/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace kv::synth {
namespace {

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
 public:
  // The buffer never grows, so the writes must not add up to more than this size.
  explicit ByteWriter(std::size_t size) : bytes_(size) {}
  void tag(std::string_view text) {
    for (char c : text) bytes_[at_++] = static_cast<std::uint8_t>(c);
  }
  void u16(std::uint32_t v) {
    bytes_[at_++] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at_++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  // Low half first: 0x12345678 is stored as 78 56 34 12.
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Moves the buffer out, so the writer is finished after this call.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int sampleRate) {
  constexpr std::uint32_t kHeaderBytes = 44;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  ByteWriter out(kHeaderBytes + dataBytes);
  out.tag("RIFF");
  // Counts the bytes after this field: 1000 samples give 36 + 2000 = 2036.
  out.u32(kHeaderBytes - 8 + dataBytes);
  out.tag("WAVE");
  out.tag("fmt ");
  // Size of the six format fields that follow, up to the data tag.
  out.u32(16);
  out.u16(1);  // integer PCM
  out.u16(1);  // mono
  out.u32(rate);
  out.u32(rate * 2);  // bytes per second
  out.u16(2);         // bytes per frame
  out.u16(16);
  out.tag("data");
  out.u32(dataBytes);
  // The unsigned cast keeps the bit pattern, so -2 is stored as FE FF.
  for (std::int16_t s : samples) out.u16(static_cast<std::uint16_t>(s));
  return out.take();
}

bool writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A failed open skips the write and is reported here too.
  if (!file) {
    log::error("synth: cannot write \"" + path.string() + "\": " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace kv::synth
