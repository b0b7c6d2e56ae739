#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// A sound ready to mix: interleaved float samples, mono or stereo, always at the mixer's rate
// (other rates are resampled once, on load). Clips never change once built and are shared
// between sources; the mixer keeps the ones it plays alive, so a clip is always owned by a
// shared_ptr (only the factories below make them).
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kSampleRate = 44100;

  // The game's sound by resource path: "Sounds/boost-start" is Sounds/boost-start.wav under the
  // current resources root. Loaded once by the current AudioSystem and shared; a missing or
  // malformed file is reported once and gives null.
  static AudioClip* load(std::string_view resourcePath);

  // Builds a clip from interleaved samples at any rate. Mono or stereo, at least one frame;
  // anything else is logged with the clip's name and yields nullptr.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

  // Reads a WAV file (see WavReader). The clip is named after the file without its extension.
  // A missing or malformed file is logged with its path and yields nullptr.
  static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& wavFile);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  std::int64_t frameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  double lengthSeconds() const { return static_cast<double>(frameCount()) / kSampleRate; }
  std::span<const float> samples() const { return samples_; }

 private:
  AudioClip(std::string name, int channels, std::vector<float> samples);

  std::string name_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace kv
