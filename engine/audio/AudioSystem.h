#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioCaptureFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace kv {

class AudioSource;
class LoadContext;

// Where the sound goes: nowhere (tests, headless runs; voices still play by the frame clock)
// or the sound card, falling back to nowhere when it cannot be opened.
enum class AudioOutput { Null, Device };

// The engine's sound: the mixer, its device, the clips loaded by resource path and the live
// audio sources, whose settings it hands to the mixer once per frame.
class AudioSystem {
 public:
  // With `capture` on the null output, the mix is also written to that WAV file (see
  // AudioCaptureFile); a file that cannot be created is reported and the game plays on.
  explicit AudioSystem(AudioOutput output = AudioOutput::Null,
                       const std::filesystem::path& capture = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& current();
  static bool hasCurrent();

  AudioMixer& mixer() { return mixer_; }
  // Whether a sound card plays (false on the null device, chosen or fallen back to).
  bool hasDevice() const { return hasDevice_; }
  // The file the mix goes to, if any.
  const AudioCaptureFile* capture() const { return capture_; }

  // The clip of a resource path ("Sounds/boost-start" is Sounds/boost-start.wav under the current
  // resources root), loaded once and shared. A clip that cannot be loaded is null and reported
  // once: to `context` when given (data naming the clip, so the message says where), otherwise
  // to the log.
  std::shared_ptr<AudioClip> loadClip(std::string_view resourcePath,
                                      LoadContext* context = nullptr);

  float masterVolume() const { return mixer_.masterVolume(); }
  void setMasterVolume(float volume) { mixer_.setMasterVolume(volume); }
  bool musicMuted() const { return mixer_.musicMuted(); }
  void setMusicMuted(bool muted) { mixer_.setMusicMuted(muted); }

  // Once per frame with the real (unscaled) frame time: sound goes on while the game is paused.
  void update(double realSeconds);

  // Audio sources register while they are live.
  void addLive(AudioSource& source);
  void removeLive(AudioSource& source);
  std::size_t liveCount() const { return live_.size(); }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  // The device is declared after the mixer so that it stops pulling before the mixer goes.
  AudioMixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  bool hasDevice_ = false;
  const AudioCaptureFile* capture_ = nullptr;  // owned by the device
  // Failed paths stay as null entries, so each is reported once and not retried.
  std::unordered_map<std::string, std::shared_ptr<AudioClip>, StringHash, std::equal_to<>> clips_;
  std::vector<AudioSource*> live_;
};

}  // namespace kv
