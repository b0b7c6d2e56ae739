/*
 * Plays the splash logo through its timeline and samples it at three moments: before the fade,
 * during it and after it. The waits add up, so each check depends on the ones before it, at 1.4,
 * 1.8 and 2.1 seconds.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

class LogoOrvaneTest : public ShooterFixture {};

// The splash logo waits 1.5 s, then grows to full size and fades in, wordmark and all, over
// half a second; its chime starts at 2 s.
TEST_F(LogoOrvaneTest, TheLogoAppearsAfterAMomentAndChimes) {
  // Copied before the spawn, whose JSON names this clip.
  copyProjectAsset("Sounds/logo-chime.wav");
  kv::SceneObject* logo = spawn("Splash/Logo", R"({
      "name": "Logo", "scale": 0.6,
      "components": [
        { "type": "Canvas" },
        { "type": "Image", "sprite": "star" },
        { "type": "AudioSource", "clip": "Sounds/logo-chime", "playOnAwake": false },
        { "type": "LogoOrvane" } ],
      "children": [ { "name": "Wordmark", "components": [ { "type": "Text", "text": "ORVANE" } ] } ] })",
                                kv::Vec3(0.0f));
  ASSERT_NE(logo, nullptr);
  auto* image = logo->getComponent<kv::Image>();
  auto* wordmark = logo->transform().find("Wordmark")->object().getComponent<kv::Text>();
  auto* chime = logo->getComponent<kv::AudioSource>();
  seconds(1.4f);
  EXPECT_EQ(image->color, kv::Color(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(wordmark->color.a, 0.0f);
  EXPECT_NEAR(logo->transform().localScale().x, 0.6f, 1e-5f);
  // Now at 1.8 s, 0.3 s into the half-second fade, so the alpha must lie strictly between 0 and 1.
  seconds(0.4f);
  EXPECT_GT(image->color.a, 0.0f);
  EXPECT_LT(image->color.a, 1.0f);
  EXPECT_EQ(wordmark->color.a, image->color.a) << "the wordmark fades with the picture";
  seconds(0.3f);
  EXPECT_EQ(image->color, kv::Color(1.0f));
  EXPECT_NEAR(logo->transform().localScale().x, 1.0f, 1e-5f);
  // The source has playOnAwake off, so the chime sounds only if something started it.
  EXPECT_TRUE(chime->isPlaying());
}

}  // namespace
}  // namespace game::test
