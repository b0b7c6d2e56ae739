/*
 * Reads a WAV file into memory and decodes its samples to floats between -1 and 1. parseWav()
 * checks the RIFF header, walks the chunks to find the format and the sample bytes, and decodes
 * only once both are known and consistent. The byte helpers do no bounds checks, so their callers
 * establish the length first. A failure is logged with the name of the source and gives nullopt,
 * never partial samples.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace kv {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kPlainFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;
// The sub-format GUID of the extensible header after its leading format tag.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint32_t kMaxSampleRate = 384000;

// Little-endian whatever the host's byte order: the bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; });
}

// A damaged file can hold any bytes as a tag, so unprintable ones become '?' before the tag
// reaches the log.
std::string tagText(std::span<const std::uint8_t> b, std::size_t at) {
  std::string tag;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(b[at + i]);
    // Bytes from 0x80 up fail one of the two comparisons whether char is signed or unsigned.
    tag += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return tag;
}

struct Format {
  std::uint16_t encoding = 0;  // kFormatPcm or kFormatFloat
  int channels = 0;
  std::uint32_t sampleRate = 0;
  int bitsPerSample = 0;
};

// Returns an empty string when the format is usable, otherwise why not.
std::string readFormat(std::span<const std::uint8_t> body, Format& format) {
  if (body.size() < kPlainFormatSize) {
    return "its fmt chunk is " + std::to_string(body.size()) + " bytes, at least 16 are needed";
  }
  std::uint16_t tag = u16(body, 0);
  format.channels = u16(body, 2);
  format.sampleRate = u32(body, 4);
  const std::uint16_t blockAlign = u16(body, 12);
  format.bitsPerSample = u16(body, 14);
  if (tag == kFormatExtensible) {
    if (body.size() < kExtensibleFormatSize) return "its extensible fmt chunk is too short";
    // The extensible header keeps the real format tag in the first two bytes of its sub-format
    // GUID; the remaining 14 must match the standard tail for that tag to mean PCM or float.
    tag = u16(body, 24);
    if (!std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), body.begin() + 26)) {
      return "its extensible fmt chunk names an unknown sub-format";
    }
  }
  if (tag != kFormatPcm && tag != kFormatFloat) {
    return "its sample format " + std::to_string(tag) + " is neither integer PCM nor float";
  }
  format.encoding = tag;
  if (format.channels != 1 && format.channels != 2) {
    return "it has " + std::to_string(format.channels) + " channels; only mono and stereo play";
  }
  if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
    return "its sample rate " + std::to_string(format.sampleRate) + " Hz is out of range";
  }
  const bool bitsOk = tag == kFormatFloat
                          ? format.bitsPerSample == 32
                          : (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                             format.bitsPerSample == 24 || format.bitsPerSample == 32);
  if (!bitsOk) {
    return "its " + std::to_string(format.bitsPerSample) + "-bit samples are not supported";
  }
  // 16-bit stereo needs 2 * 16 / 8 = 4 here. parseWav() computes its frame size from channels and
  // bits, so a header that disagrees is refused instead of being decoded at the wrong stride.
  if (blockAlign != format.channels * format.bitsPerSample / 8) {
    return "its block size " + std::to_string(blockAlign) + " does not match " +
           std::to_string(format.channels) + " channels of " +
           std::to_string(format.bitsPerSample) + " bits";
  }
  return {};
}

float decodeSample(std::span<const std::uint8_t> b, std::size_t at, const Format& format) {
  switch (format.bitsPerSample) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
      // becomes about 0.992.
      return (static_cast<float>(b[at]) - 128.0f) / 128.0f;
    case 16:
      // The cast to a signed type restores the sign: 0x8000 is -32768 and becomes -1, while 32767
      // stays just under 1.
      return static_cast<float>(static_cast<std::int16_t>(u16(b, at))) / 32768.0f;
    case 24: {
      // Shift the three bytes to the top of 32 bits so the sign comes along.
      const auto top = static_cast<std::int32_t>((static_cast<std::uint32_t>(b[at]) << 8) |
                                                 (static_cast<std::uint32_t>(b[at + 1]) << 16) |
                                                 (static_cast<std::uint32_t>(b[at + 2]) << 24));
      // The right shift carries the sign down: bytes FF FF FF make top 0xFFFFFF00, or -256, which
      // shifts to -1.
      return static_cast<float>(top >> 8) / 8388608.0f;
    }
    default:
      break;
  }
  // Only 32-bit samples get here, and the encoding decides whether the bits are an integer or a
  // float.
  const std::uint32_t bits = u32(b, at);
  if (format.encoding == kFormatPcm) {
    return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(bits)) / 2147483648.0);
  }
  const auto value = std::bit_cast<float>(bits);
  // A damaged float file must not feed NaN or huge values into the mix.
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

std::optional<PcmData> parseWav(std::span<const std::uint8_t> bytes, std::string_view source) {
  const auto fail = [&](const std::string& why) -> std::optional<PcmData> {
    log::error("audio: cannot read \"" + std::string(source) + "\": " + why);
    return std::nullopt;
  };
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    return fail("it is not a RIFF/WAVE file");
  }
  // The size field does not count the first 8 bytes. The sum is 64-bit because a field of
  // 0xFFFFFFFF plus 8 would wrap to 7 in 32 bits and pass the check below.
  const std::uint64_t riffEnd = std::uint64_t{u32(bytes, 4)} + 8;
  if (riffEnd > bytes.size()) {
    return fail("it is truncated: the header promises " + std::to_string(riffEnd) +
                " bytes, the file has " + std::to_string(bytes.size()));
  }
  // Bytes after the RIFF end are ignored. A size field too small to cover any chunk skips the
  // loop, and the file is refused for having no fmt chunk.
  const auto end = static_cast<std::size_t>(riffEnd);

  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  for (std::size_t at = 12; at < end;) {
    if (end - at < 8) return fail("a chunk header at byte " + std::to_string(at) + " is cut off");
    const std::uint32_t size = u32(bytes, at + 4);
    // The check above leaves end - at at 8 or more, so this subtraction cannot wrap, and the body
    // is known to fit before subspan() takes it.
    if (size > end - at - 8) {
      return fail("chunk \"" + tagText(bytes, at) + "\" at byte " + std::to_string(at) +
                  " runs past the end of the file");
    }
    const auto body = bytes.subspan(at + 8, size);
    // The first fmt and the first data chunk count; repeats and other chunks are stepped over.
    // Either may come first, because decoding waits until the walk is done.
    if (tagIs(bytes, at, "fmt ") && !format) {
      Format parsed;
      if (std::string why = readFormat(body, parsed); !why.empty()) return fail(why);
      format = parsed;
    } else if (tagIs(bytes, at, "data") && !haveData) {
      data = body;
      haveData = true;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    at += 8 + std::size_t{size} + (size & 1u);
  }
  if (!format) return fail("it has no fmt chunk");
  if (!haveData) return fail("it has no data chunk");

  const std::size_t bytesPerSample = static_cast<std::size_t>(format->bitsPerSample / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format->channels);
  // With 4-byte frames, 10 bytes would leave half a frame over. The divisor is never zero, since
  // readFormat() admits only one or two channels of at least 8 bits.
  if (data.size() % frameBytes != 0) {
    return fail("its data chunk of " + std::to_string(data.size()) +
                " bytes is not a whole number of " + std::to_string(frameBytes) + "-byte frames");
  }
  // Zero bytes pass the remainder check above, so they need a test of their own.
  if (data.empty()) return fail("it has no samples");

  PcmData pcm;
  pcm.sampleRate = static_cast<int>(format->sampleRate);
  pcm.channels = format->channels;
  pcm.samples.reserve(data.size() / bytesPerSample);
  // Samples keep the file's order, so stereo stays interleaved left, right.
  for (std::size_t at = 0; at < data.size(); at += bytesPerSample) {
    pcm.samples.push_back(decodeSample(data, at, *format));
  }
  return pcm;
}

std::optional<PcmData> readWavFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    log::error("audio: cannot open \"" + path.string() + "\"");
    return std::nullopt;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (file.bad()) {
    log::error("audio: failed reading \"" + path.string() + "\"");
    return std::nullopt;
  }
  return parseWav(bytes, path.string());
}

}  // namespace kv
