/*
 * Builds the image from the inside out: format fields and encoded samples become chunk bodies,
 * chunk adds id, size and padding, and riff wraps the result. Nothing is checked on the way, so a
 * caller can ask for formats that a reader should refuse. Header fields go out low byte first
 * through put16 and put32.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Builds WAV files byte by byte, independently of the reader under test, so a test can make
// every variant and every kind of damage it needs.
namespace kv::test {

using Bytes = std::vector<std::uint8_t>;

struct WavFormat {
  std::uint16_t tag = 1;  // 1 integer PCM, 3 float
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 44100;
  std::uint16_t bits = 16;
  bool extensible = false;
};

inline void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

inline Bytes chunk(std::string_view id, const Bytes& body) {
  Bytes out(id.begin(), id.end());
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  // The size field keeps the unpadded length: a 3-byte body writes size 3 but takes 4 bytes after
  // its header.
  if (body.size() % 2 != 0) out.push_back(0);
  return out;
}

inline Bytes fmtBody(const WavFormat& f) {
  Bytes body;
  put16(body, f.extensible ? 0xFFFE : f.tag);
  put16(body, f.channels);
  put32(body, f.sampleRate);
  put32(body, f.sampleRate * f.channels * f.bits / 8);
  put16(body, static_cast<std::uint32_t>(f.channels * f.bits / 8));
  put16(body, f.bits);
  if (f.extensible) {
    // Counts the bytes still to come: 2 for the bits, 4 for the channel mask, 2 for the tag and 14
    // for the tail, which makes a 40-byte body.
    put16(body, 22);
    put16(body, f.bits);
    put32(body, f.channels == 2 ? 3 : 4);
    put16(body, f.tag);
    const std::uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), std::begin(tail), std::end(tail));
  }
  return body;
}

inline Bytes encodeSamples(const WavFormat& f, const std::vector<float>& samples) {
  Bytes out;
  for (float s : samples) {
    if (f.tag == 3) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &s, sizeof(bits));
      put32(out, bits);
      continue;
    }
    const double full = std::ldexp(1.0, f.bits - 1);
    auto v = static_cast<std::int64_t>(std::llround(static_cast<double>(s) * full));
    // 1.0 scales to 32768 at 16 bits, one more than fits, so it is capped at 32767; -1.0 fits as
    // -32768.
    v = std::min<std::int64_t>(v, static_cast<std::int64_t>(full) - 1);
    // 8-bit WAV samples are unsigned, so -1.0 is stored as 0 and silence as 128.
    if (f.bits == 8) v += 128;
    for (int b = 0; b < f.bits / 8; ++b) {
      out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * b)));
    }
  }
  return out;
}

// RIFF header around the given chunks, with the size they add up to.
inline Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes out{'R', 'I', 'F', 'F'};
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline Bytes wav(const WavFormat& f, const std::vector<float>& samples) {
  return riff({chunk("fmt ", fmtBody(f)), chunk("data", encodeSamples(f, samples))});
}

}  // namespace kv::test
