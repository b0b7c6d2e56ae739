/*
 * Turns decoded PCM into clips at the mixer's rate. Loading from a file and building from samples
 * both end in the same checks, so whatever becomes a clip has one or two channels and at least one
 * whole frame, which the frame arithmetic here and in the mixer relies on. Lookup by resource path
 * goes to the running audio system instead.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

namespace kv {
namespace {

// Linear interpolation is plenty for effects and for music made at half the rate; the frame
// count is rounded so that a loop keeps its length in time.
std::vector<float> resample(std::span<const float> in, int channels, int fromRate) {
  // Three frames at 22050 Hz become (3 * 44100 + 11025) / 22050 = 6 frames, read at steps of 0.5.
  // The last reads position 2.5, past the final input frame, so both neighbours are frame 2 and
  // its value is held.
  const auto inFrames = static_cast<std::int64_t>(in.size()) / channels;
  const std::int64_t outFrames =
      std::max<std::int64_t>(1, (inFrames * AudioClip::kSampleRate + fromRate / 2) / fromRate);
  std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
  const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  for (std::int64_t frame = 0; frame < outFrames; ++frame) {
    const double source = static_cast<double>(frame) * step;
    const auto i0 = std::min(static_cast<std::int64_t>(source), inFrames - 1);
    const std::int64_t i1 = std::min(i0 + 1, inFrames - 1);
    const auto t = static_cast<float>(source - static_cast<double>(i0));
    for (int c = 0; c < channels; ++c) {
      const float a = in[static_cast<std::size_t>(i0 * channels + c)];
      const float b = in[static_cast<std::size_t>(i1 * channels + c)];
      out[static_cast<std::size_t>(frame * channels + c)] = a + (b - a) * t;
    }
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples) {
  const auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    log::error("audio: clip \"" + name + "\" " + why);
    return nullptr;
  };
  // Checked before the sample count, which is divided by the channels below.
  if (channels != 1 && channels != 2) {
    return fail("has " + std::to_string(channels) + " channels; only mono and stereo play");
  }
  if (sampleRate <= 0) return fail("has the sample rate " + std::to_string(sampleRate));
  if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
    return fail("has " + std::to_string(samples.size()) + " samples, not a whole number of " +
                std::to_string(channels) + "-channel frames");
  }
  // Samples already at the mixer's rate are moved through untouched.
  if (sampleRate != kSampleRate) samples = resample(samples, channels, sampleRate);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& wavFile) {
  std::optional<PcmData> pcm = readWavFile(wavFile);
  if (!pcm) return nullptr;
  return fromSamples(wavFile.stem().string(), pcm->channels, pcm->sampleRate,
                     std::move(pcm->samples));
}

AudioClip* AudioClip::load(std::string_view resourcePath) {
  if (!AudioSystem::hasCurrent()) {
    log::error("audio: sound \"" + std::string(resourcePath) +
               "\" asked for while no audio system runs");
    return nullptr;
  }
  // The raw pointer carries no ownership: the clip lives only as long as some shared_ptr holds it.
  return AudioSystem::current().loadClip(resourcePath).get();
}

}  // namespace kv
