#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/run/BoostStreaks.h"
#include "game/run/EngineFlameLook.h"
#include "game/run/SpeedBoost.h"
#include "game/scoring/UserInterface.h"
#include "game/stage/GenericObstacleMove.h"
#include "game/stage/PowerupSpeed.h"
#include "tests/game/run/RunScenario.h"

namespace game::test {
namespace {

// How a flame streams: what the boost's look changes and must give back.
struct FlameStream {
  float rate;
  float startSpeed;
  std::vector<kv::Color> colours;
  float minSize;
  float maxLifetime;

  explicit FlameStream(const kv::ParticleSystem& flame)
      : rate(flame.rate),
        startSpeed(flame.startSpeed),
        colours(flame.colorOverLifetime.begin(), flame.colorOverLifetime.end()),
        minSize(flame.minSize),
        maxLifetime(flame.maxLifetime) {}
  bool operator==(const FlameStream&) const = default;
};

// The boost's look in the real run: the speed lines and the engine flames.
class BoostLookTest : public RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
    seconds(0.5);
    display = world().find(names::EventSystem)->getComponent<UserInterface>();
    ASSERT_NE(display, nullptr);
    kv::SceneObject* holder = world().find("Boost Streaks");
    ASSERT_NE(holder, nullptr);
    streaks = holder->getComponent<BoostStreaks>();
    ASSERT_NE(streaks, nullptr);
  }

  kv::ParticleSystem& flame(const char* side) {
    return *ship->transform().find(side)->object().getComponent<kv::ParticleSystem>();
  }

  // The speed burst, as its pickup gives it, with the pickup standing on the ship.
  void takeBurst() {
    const kv::SceneObject* original =
        kv::Resources::current().loadTemplate("Powerups/SpeedPowerup");
    ASSERT_NE(original, nullptr);
    kv::SceneObject* pickup =
        world().instantiate(*original, ship->transform().position(), kv::kIdentityRotation);
    pickup->getComponent<GenericObstacleMove>()->setEnabled(false);
    seconds(0.2);
    ASSERT_NE(ship->getComponent<PowerupSpeed>(), nullptr);
  }

  UserInterface* display = nullptr;
  BoostStreaks* streaks = nullptr;
};

TEST_F(BoostLookTest, StreaksRushPastUnderTheShipOnlyWhileItBoosts) {
  EXPECT_EQ(streaks->streaksUnderWay(), 0) << "no streaks in plain flight";
  PlayerController::boostTank = 1.0f;
  display->BoostButtonDown();
  runFrames(3);
  EXPECT_EQ(streaks->speed(), BoostStreaks::Speed::Boost);
  EXPECT_EQ(streaks->streaksUnderWay(), streaks->boostCount);

  // Each streak lies across the view under the ship's level, so the hull hides it where they
  // cross, and moves left.
  std::vector<kv::SceneObject*> lines;
  for (kv::Transform* child : world().find("Boost Streaks")->transform().children()) {
    if (child->object().activeSelf()) lines.push_back(&child->object());
  }
  ASSERT_EQ(static_cast<int>(lines.size()), streaks->boostCount);
  std::vector<float> xs;
  for (const kv::SceneObject* line : lines) {
    // The streaks ride on the camera, which the boost shakes by up to 0.15.
    EXPECT_NEAR(line->transform().position().y, ship->transform().position().y - streaks->belowShip,
                0.2f);
    xs.push_back(line->transform().localPosition().x);
  }
  runFrames(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LT(lines[i]->transform().localPosition().x, xs[i]) << "streak " << i;
  }

  seconds(1.0);
  EXPECT_EQ(streaks->streaksUnderWay(), streaks->boostCount) << "spent streaks come round again";
  display->BoostButtonUp();
  runFrames(2);
  EXPECT_EQ(streaks->speed(), BoostStreaks::Speed::None);
  EXPECT_GT(streaks->streaksUnderWay(), 0) << "streaks under way fly on off the screen";
  seconds(1.0);
  EXPECT_EQ(streaks->streaksUnderWay(), 0);

  // A second press sends them again.
  display->BoostButtonDown();
  runFrames(3);
  EXPECT_EQ(streaks->streaksUnderWay(), streaks->boostCount);
  display->BoostButtonUp();
  seconds(1.0);
  EXPECT_EQ(streaks->streaksUnderWay(), 0);
}

TEST_F(BoostLookTest, TheBlazingFlameStreamsFasterAndSparserAndSettlesBackExactly) {
  const FlameStream left(flame("Engine Particles Left"));
  const FlameStream right(flame("Engine Particles Right"));
  const auto* look = flame("Engine Particles Left").getComponent<EngineFlameLook>();
  ASSERT_NE(look, nullptr) << "the ship's flames carry their blazing look";
  PlayerController::boostTank = 1.0f;
  for (int press = 0; press < 2; ++press) {
    display->BoostButtonDown();
    runFrames(3);
    const kv::ParticleSystem& blazing = flame("Engine Particles Right");
    EXPECT_EQ(blazing.minSize, 1.5f);
    EXPECT_EQ(blazing.rate, look->blazingRate);
    EXPECT_LT(blazing.rate, left.rate) << "fewer particles, or the big ones pile up into a glare";
    EXPECT_GT(blazing.startSpeed, left.startSpeed);
    display->BoostButtonUp();
    runFrames(2);
    EXPECT_EQ(FlameStream(flame("Engine Particles Left")), left) << "press " << press;
    EXPECT_EQ(FlameStream(flame("Engine Particles Right")), right) << "press " << press;
  }
}

// The burst takes over the boost: the streaks it sends are more, and when it ends nothing of
// either is left running and the flames stream as before the boost, whether the boost finger
// was lifted during the burst or stays down after it.
TEST_F(BoostLookTest, ABurstOverABoostStrengthensTheStreaksAndLeavesNothingRunning) {
  const FlameStream left(flame("Engine Particles Left"));
  for (const bool liftDuringBurst : {true, false}) {
    SCOPED_TRACE(liftDuringBurst ? "lifted during the burst" : "held after the burst");
    PlayerController::boostTank = 1.0f;
    display->BoostButtonDown();
    runFrames(3);
    ASSERT_EQ(streaks->speed(), BoostStreaks::Speed::Boost);

    takeBurst();
    EXPECT_EQ(ship->getComponent<SpeedBoost>(), nullptr) << "the burst took over";
    EXPECT_EQ(streaks->speed(), BoostStreaks::Speed::Burst);
    seconds(0.5);
    EXPECT_EQ(streaks->streaksUnderWay(), streaks->burstCount);
    EXPECT_GT(streaks->burstCount, streaks->boostCount);
    EXPECT_EQ(flame("Engine Particles Left").rate,
              flame("Engine Particles Left").getComponent<EngineFlameLook>()->blazingRate);
    if (liftDuringBurst) display->BoostButtonUp();

    seconds(5.0);  // the burst is over; a finger still down boosts no more on this press
    ASSERT_EQ(ship->getComponent<PowerupSpeed>(), nullptr);
    EXPECT_EQ(ship->getComponent<SpeedBoost>(), nullptr);
    seconds(1.5);
    EXPECT_EQ(streaks->speed(), BoostStreaks::Speed::None);
    EXPECT_EQ(streaks->streaksUnderWay(), 0);
    EXPECT_EQ(FlameStream(flame("Engine Particles Left")), left);
    display->BoostButtonUp();
    runFrames(2);
  }
}

// The button shows a picture and leaves the word to the gauge beside it.
TEST_F(BoostLookTest, TheBoostButtonShowsItsIconAndOnlyTheGaugeSaysBoost) {
  kv::SceneObject* button = world().find("BoostButton");
  ASSERT_NE(button, nullptr);
  const auto* icon = world().find("BoostButtonIcon")->getComponent<kv::Image>();
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(kv::UiSystem::current().sprites().find(icon->sprite), nullptr)
      << "the icon is painted before the display is first drawn";

  std::vector<kv::Text*> texts;
  world().find("GameCanvas")->getComponentsInChildren(texts);
  std::vector<std::string> saying;
  for (const kv::Text* text : texts) {
    if (text->text() == "BOOST") saying.push_back(text->object().name().str());
  }
  EXPECT_EQ(saying, std::vector<std::string>{"BoostGaugeLabel"});
}

}  // namespace
}  // namespace game::test
