#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

// Decoded sound: interleaved samples in [-1, 1] at the file's own rate.
struct PcmData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
};

// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo,
// plain or in the extensible header. Anything else, and any file whose chunks do not add up, is
// logged with the file's name and what is wrong, and yields nothing.
std::optional<PcmData> readWavFile(const std::filesystem::path& path);

// The same for bytes already in memory; `source` names them in error messages.
std::optional<PcmData> parseWav(std::span<const std::uint8_t> bytes, std::string_view source);

}  // namespace kv
