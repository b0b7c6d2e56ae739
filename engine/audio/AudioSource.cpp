/*
 * Ties a component's life to one mixer source. Waking creates the source and resolves the clip,
 * going live registers it for per-frame settings, and the play calls push changed settings before
 * starting a sound. A non-null system_ also means that id_ names a mixer source, so lifecycle and
 * playback methods check it before touching the mixer.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace kv {

// system_, id_, applied_ and liveIndex_ keep their defaults, so the copy gets its own mixer source
// when it wakes and does not count as listed among the live sources.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      pitch(other.pitch),
      music(other.music),
      clip_(other.clip_) {}

void AudioSource::describe(FieldList& fields) {
  fields.add<&AudioSource::clip_>("clip")
      .KV_FIELD(volume)
      .KV_FIELD(loop)
      .KV_FIELD(playOnAwake)
      .KV_FIELD(pitch)
      .KV_FIELD(music);
}

void AudioSource::onAwake() {
  // Without an audio system (a bare world in a test) the source stays silent.
  if (!AudioSystem::hasCurrent()) return;
  system_ = &AudioSystem::current();
  id_ = system_->mixer().createSource();
  // A clip object set before waking wins over the path.
  if (!clip_.clip && !clip_.path.empty()) clip_.clip = system_->loadClip(clip_.path.view());
  system_->mixer().setClip(id_, clip_.clip);
  applySettings(system_->mixer());
}

void AudioSource::onLive() {
  if (!system_) return;
  system_->addLive(*this);
  if (playOnAwake) play();
}

void AudioSource::onDormant() {
  if (!system_) return;
  system_->mixer().stop(id_);
  system_->removeLive(*this);
}

void AudioSource::onDestroyed() {
  if (!system_) return;
  system_->mixer().destroySource(id_);
  id_ = {};
  system_ = nullptr;
}

bool AudioSource::ready() const {
  if (system_ && isLive()) return true;
  if (system_ && log::debugEnabled()) {
    log::debug("audio: " + object().name().str() + " plays a sound while inactive; not played");
  }
  return false;
}

void AudioSource::applySettings(AudioMixer& mixer) {
  // The applied volume and pitch start at -1, so the first call sends the default 1.0 of each;
  // loop and music start at false and are first sent once they turn true.
  if (volume != applied_.volume) mixer.setVolume(id_, volume);
  if (pitch != applied_.pitch) mixer.setPitch(id_, pitch);
  if (loop != applied_.loop) mixer.setLoop(id_, loop);
  if (music != applied_.music) mixer.setMusic(id_, music);
  applied_ = {volume, pitch, loop, music};
}

void AudioSource::play() {
  if (!ready()) return;
  applySettings(system_->mixer());
  system_->mixer().play(id_);
}

void AudioSource::playDelayed(float seconds) {
  if (!ready()) return;
  applySettings(system_->mixer());
  system_->mixer().playDelayed(id_, static_cast<double>(seconds));
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (!ready()) return;
  applySettings(system_->mixer());
  system_->mixer().playOneShot(id_, clip.shared_from_this(), volumeScale);
}

void AudioSource::stop() {
  if (system_) system_->mixer().stop(id_);
}

bool AudioSource::isPlaying() const {
  return system_ && system_->mixer().isPlaying(id_);
}

void AudioSource::setClip(AudioClip* clip) {
  clip_.clip = clip ? clip->shared_from_this() : nullptr;
  // Clearing the path keeps onAwake() from loading the old clip after a null was set.
  clip_.path = Name();
  if (system_) system_->mixer().setClip(id_, clip_.clip);
}

}  // namespace kv
