/*
 * Keeps a table of sources and a fixed pool of voices, and sums the busy voices into each output
 * buffer. Control calls change both under the mutex; rendering takes the same mutex, works out
 * each voice's gain from its source and the mix settings, adds its samples and passes the sum
 * through the limiter. A voice refers to its source by slot, and a source refers back to the voice
 * playing its own clip, so starting, stopping and running out must keep both sides in step. The
 * private helpers expect the mutex to be held already.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace kv {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Anything not finite, positive infinity included, becomes silence; clamp alone would let a NaN
// through into the mix.
float unitRange(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer() {
  // Enough for every source of a busy scene, so creating sources during play rarely grows them.
  sources_.reserve(256);
  freeSlots_.reserve(256);
}

AudioSourceId AudioMixer::createSource() {
  const Lock lock(mutex_);
  std::uint32_t slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(sources_.size());
    sources_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Source& source = sources_[slot];
  // The generation outlives the reset, so ids handed out for earlier users of the slot stay
  // invalid.
  const std::uint32_t generation = source.generation;
  source = Source{};
  source.generation = generation;
  source.alive = true;
  return AudioSourceId{slot, generation};
}

void AudioMixer::destroySource(AudioSourceId id) {
  const Lock lock(mutex_);
  Source* source = find(id);
  if (!source) return;
  // Voices are freed before the slot is given away; one left running would take its volume, pitch
  // and loop flag from the slot's next source.
  stopSource(id.slot);
  source->alive = false;
  source->clip.reset();
  // With slot 3 at generation 0, the old id {3, 0} stops matching here and the next source in that
  // slot gets {3, 1}.
  ++source->generation;
  freeSlots_.push_back(id.slot);
}

// The pointer holds only while the mutex does, because creating a source can move the table.
AudioMixer::Source* AudioMixer::find(AudioSourceId id) {
  if (id.slot >= sources_.size()) return nullptr;
  Source& source = sources_[id.slot];
  return source.alive && source.generation == id.generation ? &source : nullptr;
}

const AudioMixer::Source* AudioMixer::find(AudioSourceId id) const {
  return const_cast<AudioMixer*>(this)->find(id);
}

bool AudioMixer::exists(AudioSourceId id) const {
  const Lock lock(mutex_);
  return find(id) != nullptr;
}

void AudioMixer::setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
  const Lock lock(mutex_);
  Source* source = find(id);
  // Setting the clip it already has leaves a playing source undisturbed.
  if (!source || source->clip == clip) return;
  // Only the source's own voice stops; one-shots hold their own clips and play on.
  if (source->mainVoice >= 0) freeVoice(source->mainVoice);
  source->clip = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioMixer::clip(AudioSourceId id) const {
  const Lock lock(mutex_);
  const Source* source = find(id);
  return source ? source->clip : nullptr;
}

void AudioMixer::setVolume(AudioSourceId id, float volume) {
  const Lock lock(mutex_);
  if (Source* source = find(id)) source->volume = unitRange(volume);
}

float AudioMixer::volume(AudioSourceId id) const {
  const Lock lock(mutex_);
  const Source* source = find(id);
  return source ? source->volume : 1.0f;
}

void AudioMixer::setLoop(AudioSourceId id, bool loop) {
  const Lock lock(mutex_);
  if (Source* source = find(id)) source->loop = loop;
}

bool AudioMixer::loop(AudioSourceId id) const {
  const Lock lock(mutex_);
  const Source* source = find(id);
  return source && source->loop;
}

void AudioMixer::setPitch(AudioSourceId id, float pitch) {
  const Lock lock(mutex_);
  if (Source* source = find(id)) {
    // The lower bound above zero keeps every voice moving forward, so a clip that does not loop
    // does come to its end.
    source->pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
  }
}

float AudioMixer::pitch(AudioSourceId id) const {
  const Lock lock(mutex_);
  const Source* source = find(id);
  return source ? source->pitch : 1.0f;
}

void AudioMixer::setMusic(AudioSourceId id, bool music) {
  const Lock lock(mutex_);
  if (Source* source = find(id)) source->music = music;
}

bool AudioMixer::isMusic(AudioSourceId id) const {
  const Lock lock(mutex_);
  const Source* source = find(id);
  return source && source->music;
}

// Takes the lowest free index, or gives -1; a running voice is never taken over for a new sound.
int AudioMixer::allocateVoice() {
  for (int i = 0; i < kMaxVoices; ++i) {
    if (voices_[static_cast<std::size_t>(i)].state == VoiceState::Free) return i;
  }
  // Every voice busy means dozens of sounds at once; one more is not missed.
  log::debug("audio: all voices are busy, a sound is dropped");
  return -1;
}

void AudioMixer::freeVoice(int index) {
  Voice& voice = voices_[static_cast<std::size_t>(index)];
  // One-shots are not recorded in mainVoice, so ending one must not cut the source's link to its
  // own clip's voice.
  if (!voice.oneShot) sources_[voice.source].mainVoice = -1;
  voice.state = VoiceState::Free;
  voice.clip.reset();
}

void AudioMixer::startMain(AudioSourceId id, std::int64_t waitFrames) {
  Source* source = find(id);
  if (!source || !source->clip) return;
  // A source that already plays or waits reuses its voice, so repeated calls restart the clip
  // instead of stacking copies.
  int index = source->mainVoice;
  if (index < 0) {
    index = allocateVoice();
    if (index < 0) return;
    source->mainVoice = index;
  }
  Voice& voice = voices_[static_cast<std::size_t>(index)];
  voice.state = waitFrames > 0 ? VoiceState::Waiting : VoiceState::Playing;
  voice.oneShot = false;
  voice.source = id.slot;
  voice.clip = source->clip;
  voice.position = 0.0;
  voice.waitFrames = waitFrames;
  voice.volumeScale = 1.0f;
}

void AudioMixer::play(AudioSourceId id) {
  const Lock lock(mutex_);
  startMain(id, 0);
}

void AudioMixer::playDelayed(AudioSourceId id, double delaySeconds) {
  const Lock lock(mutex_);
  // Half a second is 22050 frames. A negative or non-finite delay starts the clip at once.
  const double frames = std::isfinite(delaySeconds) ? delaySeconds * AudioClip::kSampleRate : 0.0;
  startMain(id, std::max<std::int64_t>(0, std::llround(frames)));
}

void AudioMixer::playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                             float volumeScale) {
  const Lock lock(mutex_);
  if (!clip || !find(id)) return;
  const int index = allocateVoice();
  if (index < 0) return;
  Voice& voice = voices_[static_cast<std::size_t>(index)];
  voice.state = VoiceState::Playing;
  voice.oneShot = true;
  voice.source = id.slot;
  voice.clip = std::move(clip);
  voice.position = 0.0;
  voice.waitFrames = 0;
  // The scale can only lower a one-shot: values above 1 are cut to 1.
  voice.volumeScale = unitRange(volumeScale);
}

void AudioMixer::stopSource(std::uint32_t slot) {
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& voice = voices_[static_cast<std::size_t>(i)];
    // Matching by slot alone is enough, since destroying a source frees its voices before the slot
    // is reused.
    if (voice.state != VoiceState::Free && voice.source == slot) freeVoice(i);
  }
}

void AudioMixer::stop(AudioSourceId id) {
  const Lock lock(mutex_);
  if (find(id)) stopSource(id.slot);
}

bool AudioMixer::isPlaying(AudioSourceId id) const {
  const Lock lock(mutex_);
  if (!find(id)) return false;
  // All voices are searched because mainVoice says nothing of one-shots.
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    return voice.state != VoiceState::Free && voice.source == id.slot;
  });
}

void AudioMixer::setMasterVolume(float volume) {
  const Lock lock(mutex_);
  masterVolume_ = unitRange(volume);
}

float AudioMixer::masterVolume() const {
  const Lock lock(mutex_);
  return masterVolume_;
}

void AudioMixer::setMuted(bool muted) {
  const Lock lock(mutex_);
  muted_ = muted;
}

bool AudioMixer::muted() const {
  const Lock lock(mutex_);
  return muted_;
}

void AudioMixer::setMusicVolume(float volume) {
  const Lock lock(mutex_);
  musicVolume_ = unitRange(volume);
}

float AudioMixer::musicVolume() const {
  const Lock lock(mutex_);
  return musicVolume_;
}

void AudioMixer::setMusicMuted(bool muted) {
  const Lock lock(mutex_);
  musicMuted_ = muted;
}

bool AudioMixer::musicMuted() const {
  const Lock lock(mutex_);
  return musicMuted_;
}

int AudioMixer::activeVoiceCount() const {
  const Lock lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) {
    return voice.state != VoiceState::Free;
  }));
}

// Adds to `out` rather than overwriting it, starting at `firstFrame`. The position must lie inside
// the clip on entry; each pass restores that or ends the voice.
void AudioMixer::mixVoice(int index, float gain, double step, std::span<float> out,
                          std::int64_t firstFrame) {
  Voice& voice = voices_[static_cast<std::size_t>(index)];
  const AudioClip& clip = *voice.clip;
  const std::span<const float> samples = clip.samples();
  const std::int64_t clipFrames = clip.frameCount();
  const auto clipEnd = static_cast<double>(clipFrames);
  const bool stereo = clip.channels() == 2;
  const bool loops = !voice.oneShot && sources_[voice.source].loop;
  const auto outFrames = static_cast<std::int64_t>(out.size()) / kChannels;
  const auto sampleAt = [&](std::int64_t frame, int channel) {
    // A mono clip gives the same sample to both output channels.
    return samples[static_cast<std::size_t>(stereo ? frame * 2 + channel : frame)];
  };

  for (std::int64_t frame = firstFrame; frame < outFrames; ++frame) {
    // Between two clip frames the sound is interpolated; the frame after the last is the first
    // again for a loop and the last itself otherwise.
    const auto at = static_cast<std::int64_t>(voice.position);
    const std::int64_t next = at + 1 < clipFrames ? at + 1 : (loops ? 0 : at);
    // At pitch 1.5 the second output frame reads position 1.5: halfway between clip frames 1 and
    // 2.
    const auto t = static_cast<float>(voice.position - static_cast<double>(at));
    const auto to = static_cast<std::size_t>(frame * kChannels);
    for (int channel = 0; channel < kChannels; ++channel) {
      const float a = sampleAt(at, channel);
      out[to + static_cast<std::size_t>(channel)] += (a + (sampleAt(next, channel) - a) * t) * gain;
    }
    voice.position += step;
    if (voice.position < clipEnd) continue;
    if (!loops) {
      // Only the state changes here; the clip is released on the main thread.
      voice.state = VoiceState::Free;
      // Unlinked here as well, or the source's next play would reuse an index that another sound
      // may have taken since.
      if (!voice.oneShot) sources_[voice.source].mainVoice = -1;
      return;
    }
    // The overshoot is kept so the loop stays in time: in a 100-frame clip, 99 + 1.5 wraps to 0.5.
    // The remainder also covers a step longer than the whole clip, where one subtraction would not
    // be enough.
    voice.position = std::fmod(voice.position, clipEnd);
  }
}

void AudioMixer::render(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  const Lock lock(mutex_);
  const auto outFrames = static_cast<std::int64_t>(out.size()) / kChannels;
  // Muting only zeroes the gain; voices still advance, so sounds resume where they would have
  // been.
  const float master = muted_ ? 0.0f : masterVolume_;
  const float music = musicMuted_ ? 0.0f : musicVolume_;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& voice = voices_[static_cast<std::size_t>(i)];
    if (voice.state == VoiceState::Free) continue;
    std::int64_t firstFrame = 0;
    if (voice.state == VoiceState::Waiting) {
      // A delay ends on its exact frame inside a buffer. With 1000 frames to wait and buffers of
      // 512, the first call leaves 488 and skips the voice, and the second starts it at frame 488.
      firstFrame = std::min(voice.waitFrames, outFrames);
      voice.waitFrames -= firstFrame;
      if (voice.waitFrames > 0) continue;
      voice.state = VoiceState::Playing;
    }
    const Source& source = sources_[voice.source];
    const float gain =
        kHeadroom * master * (source.music ? music : 1.0f) * source.volume * voice.volumeScale;
    // Clips are already at the output rate, so the pitch is directly the number of clip frames per
    // output frame.
    mixVoice(i, gain, static_cast<double>(source.pitch), out, firstFrame);
  }
  // Comes last because it has to see the finished sum, and it runs for silent buffers too.
  limiter_.process(out);
}

}  // namespace kv
