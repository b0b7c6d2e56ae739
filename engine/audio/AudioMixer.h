#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceId.h"
#include "engine/audio/PeakLimiter.h"

namespace kv {

// Mixes the game's sounds into interleaved stereo at AudioClip::kSampleRate.
//
// Sources are what the audio source component sits on: each has a clip, a volume, a loop flag
// and a channel (effects or music), and plays its clip on one voice; one-shots add overlapping
// voices on the same source. All calls except render() come from the main thread. render() is
// called by the device, on the audio thread for a sound card; one mutex guards the state and is
// held only for the short calls and for one buffer's mixing.
//
// The sum of the voices goes out at kHeadroom and through a PeakLimiter, so that one full-scale
// sound plays as it was made and a pile of them (an explosion over music and shots) never clips.
//
// Playing, stopping and querying allocate nothing. Creating a source may grow the source table
// (once, when more sources exist at the same time than ever before).
class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 64;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;
  // The mix's gain before the limiter (-3 dB): a sound made to peak near full scale, at full
  // volume, stays under the limiter's ceiling on its own.
  static constexpr float kHeadroom = 0.7f;

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- Sources. Calls on a destroyed or never created source do nothing and read as defaults.
  AudioSourceId createSource();
  // Stops everything the source plays.
  void destroySource(AudioSourceId id);
  bool exists(AudioSourceId id) const;

  // Changing the clip of a playing source stops it.
  void setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> clip(AudioSourceId id) const;
  // In [0, 1]; applies at once to what the source is playing, one-shots included.
  void setVolume(AudioSourceId id, float volume);
  float volume(AudioSourceId id) const;
  void setLoop(AudioSourceId id, bool loop);
  bool loop(AudioSourceId id) const;
  // Playback speed, which raises or lowers the sound with it: 2 plays an octave up in half the
  // time. Applies at once to everything the source plays; kept within [kMinPitch, kMaxPitch].
  void setPitch(AudioSourceId id, float pitch);
  float pitch(AudioSourceId id) const;
  // Music sources follow the music volume and mute on top of the master ones.
  void setMusic(AudioSourceId id, bool music);
  bool isMusic(AudioSourceId id) const;

  // Plays the source's clip from its start, restarting it when it already plays. Without a clip
  // nothing happens.
  void play(AudioSourceId id);
  // The same after a delay in seconds; the source counts as playing while it waits.
  void playDelayed(AudioSourceId id, double delaySeconds);
  // Plays a clip once on the source without touching its own clip; one-shots overlap each other
  // and the source's clip. Their volume is the source's volume times volumeScale.
  void playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                   float volumeScale = 1.0f);
  // Stops the source's clip and its one-shots.
  void stop(AudioSourceId id);
  // Whether the source's clip or any of its one-shots plays or waits to play.
  bool isPlaying(AudioSourceId id) const;

  // --- Whole mix. Volumes in [0, 1]; muting keeps every voice running, silently.
  void setMasterVolume(float volume);
  float masterVolume() const;
  void setMuted(bool muted);
  bool muted() const;
  void setMusicVolume(float volume);
  float musicVolume() const;
  void setMusicMuted(bool muted);
  bool musicMuted() const;

  int activeVoiceCount() const;

  // --- For devices: mixes the next frames into `out` (interleaved stereo, overwritten, within
  // +-PeakLimiter::kCeiling) and moves every voice on by that many frames.
  void render(std::span<float> out);

 private:
  enum class VoiceState : std::uint8_t { Free, Waiting, Playing };

  struct Voice {
    VoiceState state = VoiceState::Free;
    bool oneShot = false;
    std::uint32_t source = AudioSourceId::kNoSlot;
    // Kept after the voice ends and released by the main thread when it is reused, so the audio
    // thread never frees a clip.
    std::shared_ptr<const AudioClip> clip;
    // Where in the clip the next output frame reads, in clip frames; fractional under pitch.
    double position = 0.0;
    std::int64_t waitFrames = 0;
    float volumeScale = 1.0f;
  };

  struct Source {
    std::uint32_t generation = 0;
    bool alive = false;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool music = false;
    int mainVoice = -1;
  };

  Source* find(AudioSourceId id);
  const Source* find(AudioSourceId id) const;
  int allocateVoice();
  void startMain(AudioSourceId id, std::int64_t waitFrames);
  void freeVoice(int index);
  void stopSource(std::uint32_t slot);
  void mixVoice(int index, float gain, double step, std::span<float> out, std::int64_t firstFrame);

  mutable std::mutex mutex_;
  std::vector<Source> sources_;
  std::vector<std::uint32_t> freeSlots_;
  std::array<Voice, kMaxVoices> voices_{};
  float masterVolume_ = 1.0f;
  bool muted_ = false;
  float musicVolume_ = 1.0f;
  bool musicMuted_ = false;
  // Touched by render() alone, under the mutex like the voices.
  PeakLimiter limiter_{AudioClip::kSampleRate};
};

}  // namespace kv
