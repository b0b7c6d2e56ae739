#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace kv {

// The mix written to disk as it is made: a 32-bit float stereo WAV at AudioClip::kSampleRate,
// every sample exactly as the mixer made it, so a headless run can be listened to and its
// loudness measured (peak, samples at or beyond full scale) from the file. Writing allocates
// nothing.
class AudioCaptureFile {
 public:
  // Creates the file; without it, logs the path and the reason and returns nullptr.
  static std::unique_ptr<AudioCaptureFile> create(const std::filesystem::path& path);
  // Finishes the file when finish() was not called.
  ~AudioCaptureFile();
  AudioCaptureFile(const AudioCaptureFile&) = delete;
  AudioCaptureFile& operator=(const AudioCaptureFile&) = delete;

  // Appends interleaved stereo frames.
  void write(std::span<const float> frames);
  // Writes the header's sizes and closes the file; false, with the path and the reason logged,
  // when any write failed. Later calls return the same answer.
  bool finish();

  const std::filesystem::path& path() const { return path_; }
  std::int64_t frameCount() const { return samples_ / 2; }
  float peak() const { return peak_; }
  // Samples at or beyond +-1.0: what a sound card would clip.
  std::int64_t clippedSamples() const { return clipped_; }

 private:
  AudioCaptureFile(std::filesystem::path path, std::FILE* file);

  std::filesystem::path path_;
  // Keeps the reason of the first failed write; later ones change nothing.
  void fail();

  std::FILE* file_;
  int failure_ = 0;  // an errno value
  std::int64_t samples_ = 0;
  float peak_ = 0.0f;
  std::int64_t clipped_ = 0;
};

}  // namespace kv
