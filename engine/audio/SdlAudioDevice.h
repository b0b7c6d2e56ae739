#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace kv {

// The sound card through SDL: SDL's audio thread pulls each buffer from the mixer, so the card's
// clock drives the voices and advance() has nothing to do.
class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output at the mixer's rate in stereo float (SDL converts if the card wants
  // something else). Without a usable output this logs one error line saying why and returns
  // nullptr; the caller then plays silent on a NullAudioDevice.
  static std::unique_ptr<SdlAudioDevice> open(AudioMixer& mixer);

  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  // Stops the audio thread before the mixer can go away.
  ~SdlAudioDevice() override;

  void advance(double) override {}

 private:
  SdlAudioDevice(AudioMixer& mixer, std::uint32_t device) : mixer_(mixer), device_(device) {}
  static void fill(void* self, std::uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  std::uint32_t device_;
};

}  // namespace kv
