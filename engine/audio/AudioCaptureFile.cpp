/*
 * Streams mixed samples into a WAV file whose sizes are unknown until the end. A header for zero
 * samples goes out first to hold the place, each write appends behind it and updates the running
 * count and statistics, and finishing seeks back to put the real sizes over the placeholder.
 * Failures along the way are only remembered; finishing, explicitly or through the destructor,
 * reports them.
 */
#include "engine/audio/AudioCaptureFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace kv {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 4;
constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint16_t kFormatFloat = 3;

void putU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Lowest byte first whatever the machine's order: 44100 (0xAC44) becomes 44 AC 00 00.
void putU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The canonical header for `dataBytes` of samples (RIFF sizes are 32-bit: a capture longer than
// about 6.7 hours says the most it can and the samples are still all there).
std::array<std::uint8_t, kHeaderBytes> header(std::int64_t dataBytes) {
  // Capped 36 below the 32-bit limit because the RIFF size adds the 36 header bytes that follow
  // its own field; without that room the sum would wrap to a small number.
  const auto data = static_cast<std::uint32_t>(
      std::min<std::int64_t>(dataBytes, std::numeric_limits<std::uint32_t>::max() - 36));
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  std::memcpy(bytes.data(), "RIFF", 4);
  putU32(bytes.data() + 4, 36 + data);
  std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
  putU32(bytes.data() + 16, 16);
  putU16(bytes.data() + 20, kFormatFloat);
  putU16(bytes.data() + 22, kChannels);
  putU32(bytes.data() + 24, AudioClip::kSampleRate);
  putU32(bytes.data() + 28, AudioClip::kSampleRate * kChannels * kBytesPerSample);
  putU16(bytes.data() + 32, kChannels * kBytesPerSample);
  putU16(bytes.data() + 34, 8 * kBytesPerSample);
  std::memcpy(bytes.data() + 36, "data", 4);
  putU32(bytes.data() + 40, data);
  return bytes;
}

}  // namespace

std::unique_ptr<AudioCaptureFile> AudioCaptureFile::create(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    log::error("audio: cannot write the capture " + path.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  std::unique_ptr<AudioCaptureFile> capture(new AudioCaptureFile(path, file));
  const auto empty = header(0);
  // A failed header still yields a capture object; the failure surfaces when finish() returns
  // false.
  if (std::fwrite(empty.data(), 1, empty.size(), file) != empty.size()) capture->fail();
  return capture;
}

AudioCaptureFile::AudioCaptureFile(std::filesystem::path path, std::FILE* file)
    : path_(std::move(path)), file_(file) {}

AudioCaptureFile::~AudioCaptureFile() {
  finish();
}

void AudioCaptureFile::write(std::span<const float> frames) {
  if (!file_) return;
  for (const float sample : frames) {
    const float size = std::abs(sample);
    peak_ = std::max(peak_, size);
    // Negated so that a NaN sample counts as clipped too; the peak ignores it.
    if (!(size < 1.0f)) ++clipped_;
  }
  samples_ += static_cast<std::int64_t>(frames.size());
  // The samples go out in the machine's order; WAV is little-endian, as every target is.
  static_assert(std::endian::native == std::endian::little);
  if (std::fwrite(frames.data(), sizeof(float), frames.size(), file_) != frames.size()) fail();
}

void AudioCaptureFile::fail() {
  // Zero means no failure, so EIO stands in when errno gives no reason.
  if (failure_ == 0) failure_ = errno != 0 ? errno : EIO;
}

bool AudioCaptureFile::finish() {
  if (!file_) return failure_ == 0;
  const auto sizes = header(samples_ * kBytesPerSample);
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(sizes.data(), 1, sizes.size(), file_) != sizes.size()) {
    fail();
  }
  // Buffered samples may reach the disk only here, so closing can be the first step to fail.
  if (std::fclose(file_) != 0) fail();
  file_ = nullptr;
  if (failure_ != 0) {
    log::error("audio: the capture " + path_.string() +
               " is incomplete: " + std::strerror(failure_));
  }
  return failure_ == 0;
}

}  // namespace kv
