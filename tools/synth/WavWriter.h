#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kv::synth {

// The bytes of a canonical 16-bit mono PCM WAV file: a 44-byte header and the samples.
std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int sampleRate);

// Writes bytes to a file, logging the path and the reason when it fails.
bool writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace kv::synth
