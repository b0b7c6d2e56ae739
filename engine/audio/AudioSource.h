#pragma once

#include "engine/audio/AudioClipPath.h"
#include "engine/audio/AudioSourceId.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {

class AudioMixer;
class AudioSystem;

// Plays sounds from a scene object, on a source of the current AudioSystem's mixer.
//
// In data: { "type": "AudioSource", "clip": "Sounds/coin", "volume": 0.8, "loop": false,
// "playOnAwake": true, "pitch": 1, "music": false }. The settings are public fields; a change
// reaches the mixer when the source next plays, and every frame while it is live.
// A source plays only while live: with playOnAwake it starts each time it goes live, going
// dormant (disabled, object deactivated) stops it, and destroying it frees its mixer source.
class AudioSource : public Component {
  KV_COMPONENT(AudioSource)
 public:
  float volume = 1.0f;  // [0, 1]
  bool loop = false;
  bool playOnAwake = true;
  float pitch = 1.0f;  // playback speed; 2 is an octave up
  // Music follows the music mute and volume on top of the master ones.
  bool music = false;

  AudioSource() = default;
  // A copy has the settings and the clip, not the sound the original plays.
  AudioSource(const AudioSource& other);

  static void describe(FieldList& fields);

  // Plays the clip from its start (restarting it). Does nothing without a clip or while the
  // source is not live.
  void play();
  // The same after `seconds` of real time; the source counts as playing while it waits.
  void playDelayed(float seconds);
  // Plays `clip` once, overlapping whatever else the source plays, at volume * volumeScale.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;

  AudioClip* clip() const { return clip_.clip.get(); }
  // Changing the clip stops what the source's clip was playing. Null removes the clip.
  void setClip(AudioClip* clip);

 protected:
  void onAwake() override;
  void onLive() override;
  void onDormant() override;
  void onDestroyed() override;

 private:
  friend class AudioSystem;

  struct Applied {
    float volume = -1.0f;
    float pitch = -1.0f;
    bool loop = false;
    bool music = false;
  };

  // Hands the public settings to the mixer where they changed since last time.
  void applySettings(AudioMixer& mixer);
  bool ready() const;

  AudioClipPath clip_;
  AudioSystem* system_ = nullptr;
  AudioSourceId id_;
  Applied applied_;
  int liveIndex_ = -1;  // position in the audio system's live list
};

}  // namespace kv
