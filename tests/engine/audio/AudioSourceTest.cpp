/*
 * Tests the audio source component inside a running engine, from JSON template or code down to the
 * mixer. Sound files are written to the scratch assets first, then objects are created and the
 * engine is stepped, which advances the sound and carries changed fields such as pitch and volume
 * to the mixer. Results are read from the component, from the mixer's voice count or from rendered
 * samples. Clips are shared by path, so a missing one is also reported only once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {
namespace {

constexpr int kFramesPerHalfSecond = 45;  // of the headless clock

// A sound that holds 0.5 for `seconds`.
void writeSound(ScratchEngine& scratch, const std::string& resourcePath, double seconds) {
  // Sized for 44100 samples a second, so 0.5 s gives 22050 samples.
  const std::vector<float> samples(static_cast<std::size_t>(seconds * 44100), 0.5f);
  const Bytes bytes = wav(WavFormat{}, samples);
  // Built from a byte range, because WAV data contains zero bytes that would cut a C string short.
  scratch.write(resourcePath + ".wav", std::string(bytes.begin(), bytes.end()));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The files have to exist before a test creates a speaker or loads a clip by path.
  void SetUp() override {
    writeSound(scratch, "Sounds/beep", 0.5);
    writeSound(scratch, "Sounds/chirp", 0.1);
  }

  // A speaker object copied from a template whose AudioSource has these extra fields.
  AudioSource* speaker(const std::string& fields, const std::string& clip = "Sounds/beep") {
    // The extra fields are pasted right after the clip's closing quote, so a non-empty string has
    // to begin with a comma.
    SceneObject* object = scratch.instantiate(
        "Props/Speaker", R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" +
                             clip + "\"" + fields + "}]}");
    return object ? object->getComponent<AudioSource>() : nullptr;
  }

  int framesUntilSilent(const AudioSource& source, int cap = 1000) {
    int frames = 0;
    // Steps the whole engine, not the audio device alone, so component updates run as in the game.
    for (; source.isPlaying() && frames < cap; ++frames) scratch.engine().step();
    return frames;
  }

  // The mixer reference below is taken from this engine, so the engine has to be declared first.
  ScratchEngine scratch;
  AudioMixer& mixer = scratch.engine().audio().mixer();
};

TEST_F(AudioSourceTest, TemplateSourcePlaysOnAwakeStopsWhenDeactivatedAndFreesItsVoiceOnDestroy) {
  AudioSource* source = speaker(R"(, "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  // One second, twice the clip's length.
  scratch.steps(2 * kFramesPerHalfSecond);
  EXPECT_TRUE(source->isPlaying()) << "a looping clip goes on past its length";

  SceneObject& object = source->object();
  object.setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer.activeVoiceCount(), 0);

  object.setActive(true);
  EXPECT_TRUE(source->isPlaying()) << "play on awake starts again each time it goes live";

  // The step after this completes the removal. From here on the checks ask the mixer and the audio
  // system, because the source pointer must not be used once its object is gone.
  scratch.world().destroy(&object);
  scratch.engine().step();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(scratch.engine().audio().liveCount(), 0u);
}

TEST_F(AudioSourceTest, SourceWithoutPlayOnAwakeWaitsForPlay) {
  AudioSource* source = speaker(R"(, "playOnAwake": false)");
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, CopiesShareTheClipLoadedOnceByPath) {
  AudioSource* first = speaker("");
  ASSERT_NE(first, nullptr);
  SceneObject* second = scratch.world().instantiate(first->object());
  // Loading by path returns the same clip object that the template's source and its copy hold, so
  // the pointers can be compared.
  AudioClip* clip = AudioClip::load("Sounds/beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(first->clip(), clip);
  const AudioSource* copied = second->getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip(), clip);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
}

// The engine advances the null device with unscaled frame time, and the source's settings reach
// the mixer, also when changed while it plays.
TEST(AudioSourceTimingTest, ClipEndsAfterItsLengthInRealTime) {
  struct Case {
    const char* name;
    float timeScale;
    float pitch;
    float pitchAfterOneFrame;
    int frames;
  };
  // At double pitch a step uses 980 clip frames, and 22050 / 980 = 22.5 rounds up to 23 steps.
  // With the pitch raised after one step, 490 frames are gone and 21560 take 22 more, again 23.
  // That total holds only if the new pitch reaches the mixer before the next step's sound is
  // mixed.
  const Case cases[] = {
      {"plain", 1.0f, 1.0f, 1.0f, kFramesPerHalfSecond},
      {"game time frozen", 0.0f, 1.0f, 1.0f, kFramesPerHalfSecond},
      {"double pitch", 1.0f, 2.0f, 2.0f, 23},
      {"pitch raised while playing", 1.0f, 1.0f, 2.0f, 23},
  };
  for (const Case& c : cases) {
    ScratchEngine engine;
    writeSound(engine, "Sounds/beep", 0.5);
    SceneObject* object = engine.world().createObject("Speaker");
    auto* source = object->addComponent<AudioSource>();
    source->setClip(AudioClip::load("Sounds/beep"));
    source->pitch = c.pitch;
    // With a scale of 0 game time stands still, yet the clip has to end after the same 45 steps.
    Time::setTimeScale(c.timeScale);
    source->play();
    engine.engine().step();
    source->pitch = c.pitchAfterOneFrame;
    // Starts at one for the step already taken above.
    int frames = 1;
    for (; source->isPlaying() && frames < 1000; ++frames) engine.engine().step();
    EXPECT_EQ(frames, c.frames) << c.name;
  }
}

TEST_F(AudioSourceTest, RuntimeSourcePlaysDelayedAndOneShots) {
  SceneObject* object = scratch.world().createObject("Gun");
  auto* source = object->addComponent<AudioSource>();
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_FALSE(source->isPlaying()) << "nothing to play without a clip";

  AudioClip* chirp = AudioClip::load("Sounds/chirp");
  ASSERT_NE(chirp, nullptr);
  source->playOneShot(*chirp);
  source->playOneShot(*chirp, 0.5f);
  EXPECT_EQ(mixer.activeVoiceCount(), 2) << "one-shots overlap";
  // Both one-shots started together, so 4410 frames at 490 per step end them after nine steps; the
  // volume scale does not change the length.
  EXPECT_EQ(framesUntilSilent(*source), 9);  // 0.1 s

  source->setClip(AudioClip::load("Sounds/beep"));
  source->playDelayed(0.5f);
  EXPECT_TRUE(source->isPlaying()) << "waiting counts as playing";
  // 45 steps of delay and 45 of sound.
  EXPECT_EQ(framesUntilSilent(*source), 2 * kFramesPerHalfSecond);

  source->play();
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipIsReportedOnceWithWhereItIsNamed) {
  LogCapture log;
  AudioSource* source = speaker("", "Sounds/missing");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  scratch.world().instantiate(source->object());
  // The third request for the same path, after the template and its copy. The template's comes
  // first, so the single error can name the file and the field that asked for the clip.
  EXPECT_EQ(AudioClip::load("Sounds/missing"), nullptr);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Props/Speaker.json"), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("components[0].clip"), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("Sounds/missing"), std::string::npos) << log.errors()[0];

  // Asked for by code, the same: once.
  EXPECT_EQ(AudioClip::load("Sounds/absent"), nullptr);
  EXPECT_EQ(AudioClip::load("Sounds/absent"), nullptr);
  // The total for both paths: the second request for the absent clip adds nothing.
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(AudioSourceTest, MusicMuteSilencesOnlyMusicSources) {
  // No play call is needed for this source: with playOnAwake left out it starts by itself, as the
  // first level below shows.
  AudioSource* music = speaker(R"(, "music": true, "loop": true)");
  SceneObject* effects = scratch.world().createObject("Effects");
  auto* effect = effects->addComponent<AudioSource>();
  effect->setClip(AudioClip::load("Sounds/beep"));
  // Both sources loop, so neither can run out between the readings.
  effect->loop = true;
  ASSERT_NE(music, nullptr);
  effect->play();
  scratch.engine().step();

  // The mix is read straight from the mixer, before its headroom; each source plays a constant
  // 0.5.
  std::vector<float> out(64);
  // Each call mixes the next 32 stereo frames and returns the first left sample with the headroom
  // divided out.
  const auto level = [&] {
    mixer.render(out);
    return out[0] / AudioMixer::kHeadroom;
  };
  // Two sources at 0.5 each. Muting the music leaves 0.5, and a master volume of 0.5 halves that
  // to 0.25; both settings act without an engine step.
  EXPECT_FLOAT_EQ(level(), 1.0f);
  scratch.engine().audio().setMusicMuted(true);
  EXPECT_FLOAT_EQ(level(), 0.5f);
  scratch.engine().audio().setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(level(), 0.25f);
  effect->volume = 0.5f;
  // Unlike the settings above, volume is a plain field on the component, and this step passes it
  // on to the mixer.
  scratch.engine().step();
  EXPECT_FLOAT_EQ(level(), 0.125f) << "a changed volume reaches the mixer by the next frame";
}

}  // namespace
}  // namespace kv::test
