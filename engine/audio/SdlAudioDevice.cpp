#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <span>
#include <string>

#include "engine/audio/AlsaMessages.h"
#include "engine/core/Log.h"

namespace kv {

namespace {

void reportSilence(const char* why) {
  log::error(std::string("audio: no sound device (") + why + "): playing silent");
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioMixer& mixer) {
  // What the sound library says on the way is detail for the log file; the outcome is one line.
  const AlsaMessagesToLog quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reportSilence(SDL_GetError());
    return nullptr;
  }
  // The device is created first so the callback has its address; SDL starts it paused.
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, 0));
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioMixer::kChannels;
  // About 12 ms per buffer: short enough for shots to feel immediate.
  wanted.samples = 512;
  wanted.callback = &SdlAudioDevice::fill;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device->device_ == 0) {
    reportSilence(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto floats = static_cast<std::size_t>(bytes) / sizeof(float);
  device->mixer_.render(std::span(reinterpret_cast<float*>(stream), floats));
}

}  // namespace kv
