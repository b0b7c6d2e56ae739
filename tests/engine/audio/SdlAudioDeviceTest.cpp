#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/SdlAudioDevice.h"

namespace kv::test {
namespace {

// The real device on SDL's dummy driver, whose thread pulls buffers like a sound card: opening,
// mixing from that thread while the main thread plays and stops, and closing must be clean under
// the sanitizers. Nothing here depends on how fast the thread runs.
TEST(SdlAudioDeviceTest, OpensMixesOnItsThreadAndClosesCleanly) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioMixer mixer;
  const AudioSourceId source = mixer.createSource();
  mixer.setClip(source, AudioClip::fromSamples("tone", 1, AudioClip::kSampleRate,
                                               std::vector<float>(4410, 0.2f)));
  mixer.setLoop(source, true);
  {
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(mixer);
    ASSERT_NE(device, nullptr);
    for (int i = 0; i < 200; ++i) {
      mixer.play(source);
      mixer.playOneShot(source, mixer.clip(source));
      device->advance(1.0 / 90.0);
      if (i % 2 == 0) mixer.stop(source);
    }
    mixer.play(source);
  }
  // Closed: the mixer is the main thread's alone again and still plays the looping source.
  EXPECT_TRUE(mixer.isPlaying(source));
}

}  // namespace
}  // namespace kv::test
