/*
 * Picks an output device, registers itself as the current system, caches clips by path and tracks
 * live sources. Each update pushes changed settings to the mixer before advancing the device, so
 * on the null device they already shape that frame's mix.
 */
#include "engine/audio/AudioSystem.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace kv {
namespace {
AudioSystem* gCurrentAudio = nullptr;
}  // namespace

AudioSystem::AudioSystem(AudioOutput output, const std::filesystem::path& capture) {
  if (output == AudioOutput::Device) {
    // Without a device, open() has said why and the game plays silent on the null device.
    if (std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(mixer_)) {
      device_ = std::move(device);
      hasDevice_ = true;
    }
  }
  if (!device_) {
    std::unique_ptr<AudioCaptureFile> file;
    // Only an output chosen as Null captures; falling back from a failed sound card writes no
    // file.
    if (output == AudioOutput::Null && !capture.empty()) file = AudioCaptureFile::create(capture);
    // Taken before the move below, which leaves file empty.
    capture_ = file.get();
    device_ = std::make_unique<NullAudioDevice>(mixer_, std::move(file));
  }
  // More live sources than this at once would be unusual; until then none grows the list.
  live_.reserve(256);
  gCurrentAudio = this;
}

AudioSystem::~AudioSystem() {
  // A system created later may have become current, and its registration must survive this one's
  // end.
  if (gCurrentAudio == this) gCurrentAudio = nullptr;
}

AudioSystem& AudioSystem::current() {
  // Requires hasCurrent(), as the pointer is not checked here.
  return *gCurrentAudio;
}

bool AudioSystem::hasCurrent() {
  return gCurrentAudio != nullptr;
}

std::shared_ptr<AudioClip> AudioSystem::loadClip(std::string_view resourcePath,
                                                 LoadContext* context) {
  // A path that failed before returns its cached null here without a second report, even if this
  // caller passes a context.
  if (auto found = clips_.find(resourcePath); found != clips_.end()) return found->second;
  const auto report = [&](const std::string& message) {
    if (context) {
      context->error(message);
    } else {
      log::error("audio: " + message);
    }
  };
  std::shared_ptr<AudioClip> clip;
  if (!Resources::hasCurrent()) {
    report("sound \"" + std::string(resourcePath) + "\" asked for with no resources root");
  } else {
    const std::filesystem::path file = Resources::current().fileOf(resourcePath, ".wav");
    if (!std::filesystem::is_regular_file(file)) {
      report("no sound \"" + std::string(resourcePath) + "\" (looked for " + file.string() + ")");
    } else if (!(clip = AudioClip::loadFile(file))) {
      // The reader has said what is wrong with the file; this says who wanted it.
      report("sound \"" + std::string(resourcePath) + "\" could not be read");
    }
  }
  clips_.emplace(std::string(resourcePath), clip);
  return clip;
}

void AudioSystem::update(double realSeconds) {
  for (AudioSource* source : live_) source->applySettings(mixer_);
  device_->advance(realSeconds);
}

void AudioSystem::addLive(AudioSource& source) {
  source.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&source);
}

// Moves the last entry into the gap, so removal takes constant time but changes the order:
// removing A from [A, B, C] leaves [C, B]. A source that is not listed has index -1 and is
// ignored.
void AudioSystem::removeLive(AudioSource& source) {
  const int index = source.liveIndex_;
  if (index < 0) return;
  AudioSource* last = live_.back();
  live_[static_cast<std::size_t>(index)] = last;
  last->liveIndex_ = index;
  live_.pop_back();
  // Must come after last->liveIndex_ is set: when the source is itself the last entry, that line
  // writes its old index back.
  source.liveIndex_ = -1;
}

}  // namespace kv
