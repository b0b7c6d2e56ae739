#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/GlowEffect.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/common/FindComponent.h"
#include "game/guide/DemoMode.h"
#include "game/run/Menu.h"
#include "game/run/RetryHandler.h"
#include "game/run/SpeedBoost.h"
#include "game/store/StoreInit.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {
namespace {

class ScreensTest : public ScreenScenario {
 protected:
  Menu& gameMenu() { return *world().find(names::EventSystem)->getComponent<Menu>(); }
  int pauseScreens() {
    std::vector<kv::SceneObject*> screens;
    world().findAllWithTag(tags::PauseScreen, screens);
    return static_cast<int>(screens.size());
  }
  kv::Toggle& toggle(const char* name) { return *findComponent<kv::Toggle>(world(), name); }
  kv::AudioSource* music() { return findComponent<kv::AudioSource>(world(), "MusicPlayer"); }
  // Whether the interface draws anything where the run's boost button is: the button keeps
  // its place while hidden, so a rectangle there is the button or its icon.
  bool boostButtonDrawn() {
    const kv::Vec4 button =
        world().find("BoostButton")->getComponent<kv::RectTransform>()->screenRect();
    kv::render::RenderFrame frame;
    kv::UiSystem::current().emit(frame, kv::Vec2(kv::Screen::width(), kv::Screen::height()));
    return std::any_of(frame.ui.begin(), frame.ui.end(), [&](const kv::render::UiItem& item) {
      return item.kind == kv::render::UiItem::Kind::Rect && item.rect == button;
    });
  }
  SpeedBoost* boost() { return world().findWithTag(tags::Player)->getComponent<SpeedBoost>(); }
  // A steering finger and a boosting one, both in the gap between the pause screen's run card
  // and its buttons, so that lifting them taps nothing.
  void putTwoFingersDown() {
    const float gap = kv::Screen::width() * 0.56f;
    fingers().touch(0, {gap, kv::Screen::height() * 0.5f});
    fingers().touch(1, {gap, kv::Screen::height() * 0.15f});
  }
  void holdTwoFingers(int frames) {
    putTwoFingersDown();
    runFrames(frames);
    fingers().lift(1);
    fingers().lift(0);
    runFrames(2);
  }
};

// The labels of the live buttons on screen that would show a small letter, as "Button: text".
// Buttons read in capitals everywhere; a label the game writes at run time ("Continue",
// "Login", "Select") gets there by being drawn in capitals. A line in regular weight under a
// button's bold label is its caption, written like any body text.
std::vector<std::string> labelsNotInCapitals(const kv::World& world) {
  std::vector<kv::Button*> buttons;
  world.findObjectsOfType(buttons);
  std::vector<std::string> found;
  std::vector<kv::Text*> labels;
  for (const kv::Button* button : buttons) {
    if (!button->isLive()) continue;
    labels.clear();
    button->object().getComponentsInChildren(labels);
    for (const kv::Text* label : labels) {
      const std::string& text = label->text();
      const bool small =
          std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      const bool caption = label->fontStyle == kv::render::FontWeight::Regular;
      if (label->isLive() && small && !label->allCaps && !caption) {
        found.push_back(button->object().name().str() + ": " + text);
      }
    }
  }
  return found;
}

TEST_F(ScreensTest, EveryButtonOnEveryScreenReadsInCapitals) {
  quietStage();
  seconds(0.3);
  const auto expectCapitals = [&](const char* screen) {
    EXPECT_EQ(labelsNotInCapitals(world()), std::vector<std::string>{}) << screen;
  };
  expectCapitals("the run");
  ASSERT_TRUE(tap("PauseButton"));
  expectCapitals("pause");
  ASSERT_TRUE(tap("OptionsButton"));
  expectCapitals("options over the pause");
  ASSERT_TRUE(tap("DoneButton"));
  ASSERT_TRUE(tap("ResumeButton"));
  dieAndWaitForRetry();
  seconds(0.5);
  ASSERT_EQ(textOf("RetryUI/AdvertResume/Text"), "Continue");
  expectCapitals("the end of a run");
  ASSERT_TRUE(tap("HomeButton"));
  runFrames(3);
  ASSERT_TRUE(shows("HomeScreen"));
  ASSERT_EQ(textOf("HomeScreen/Twitter Login/Text"), "Login");
  expectCapitals("home");
  ASSERT_TRUE(tap("StoreButton"));
  seconds(1.0);
  ASSERT_TRUE(shows("Cost"));
  ASSERT_EQ(textOf("CostText"), "Selected");
  expectCapitals("the store");
}

TEST_F(ScreensTest, TheRunsControlsAreOutOfReachUnderThePauseAndRetryScreens) {
  quietStage();
  seconds(0.5);
  ASSERT_TRUE(boostButtonDrawn());
  PlayerController::boostTank = 0.8f;
  ASSERT_TRUE(tap("PauseButton"));
  EXPECT_FALSE(boostButtonDrawn());

  // A second finger on the pause screen is no boost: the tank, the speed and the record of a
  // run without boosting stay as they were.
  holdTwoFingers(30);
  EXPECT_EQ(kv::Time::timeScale(), 0.0f) << "a boost starting would set the clock going";
  EXPECT_EQ(PlayerController::boostTank, 0.8f);
  EXPECT_EQ(boost(), nullptr);
  EXPECT_FALSE(PlayerController::hasBoosted);

  // A boost held into the pause neither drains the tank nor ends while the run stands still;
  // the fingers lifted under the panel, it is over once the run goes on.
  ASSERT_TRUE(tap("ResumeButton"));
  EXPECT_TRUE(boostButtonDrawn());
  putTwoFingersDown();
  runFrames(3);
  ASSERT_NE(boost(), nullptr);
  gameMenu().PauseGame();
  runFrames(2);
  const float held = PlayerController::boostTank;
  runFrames(30);
  EXPECT_EQ(PlayerController::boostTank, held);
  EXPECT_NE(boost(), nullptr);
  fingers().lift(1);
  fingers().lift(0);
  gameMenu().ResumeGame();
  runFrames(3);
  EXPECT_EQ(boost(), nullptr);

  dieAndWaitForRetry();
  EXPECT_FALSE(boostButtonDrawn());
}

TEST_F(ScreensTest, PausingFreezesTheRunUntilResumedAndOpensOneScreenHoweverOftenAsked) {
  seconds(0.5);
  // The pause button, a focus loss and Escape in the same moment: one pause screen.
  ASSERT_TRUE(tap("PauseButton"));
  world().dispatchApplicationFocus(false);
  gameMenu().PauseGame();
  runFrames(2);
  EXPECT_EQ(pauseScreens(), 1);
  EXPECT_EQ(kv::Time::timeScale(), 0.0f);
  world().dispatchApplicationFocus(false);
  runFrames(2);
  EXPECT_EQ(pauseScreens(), 1) << "a second focus loss while paused";

  const float distance = PlayerController::totalDistanceTravelled;
  const kv::Vec3 stage = world().find(names::Stage)->transform().position();
  seconds(1.0);
  EXPECT_EQ(PlayerController::totalDistanceTravelled, distance);
  EXPECT_EQ(world().find(names::Stage)->transform().position(), stage);

  ASSERT_TRUE(tap("ResumeButton"));
  EXPECT_EQ(pauseScreens(), 0);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
  seconds(0.5);
  EXPECT_GT(PlayerController::totalDistanceTravelled, distance);
}

TEST_F(ScreensTest, EscapePausesAndResumesAndFirstClosesAnOpenPanel) {
  seconds(0.3);
  key(kv::Key::Escape);
  ASSERT_EQ(pauseScreens(), 1);
  ASSERT_TRUE(tap("OptionsButton"));
  ASSERT_TRUE(shows("OptionsPanel"));
  key(kv::Key::Escape);
  EXPECT_FALSE(shows("OptionsPanel")) << "the panel closes first";
  EXPECT_EQ(pauseScreens(), 1);
  key(kv::Key::Escape);
  EXPECT_EQ(pauseScreens(), 0);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
}

// In flight A boosts and B does nothing a player would notice; Start pauses. On the pause screen
// A taps the focused Resume, and B backs out as Escape does: the open panel first, then the pause.
TEST_F(ScreensTest, AGamepadPausesWithStartTapsWithAAndBacksOutWithB) {
  seconds(0.3);
  for (const kv::Key button : {kv::Key::PadA, kv::Key::PadB}) {
    key(button);
    EXPECT_EQ(pauseScreens(), 0) << kv::keyName(button) << " in flight";
  }
  key(kv::Key::PadStart);
  ASSERT_EQ(pauseScreens(), 1);
  key(kv::Key::PadA);
  EXPECT_EQ(pauseScreens(), 0);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);

  key(kv::Key::PadStart);
  ASSERT_TRUE(tap("OptionsButton"));
  ASSERT_TRUE(shows("OptionsPanel"));
  key(kv::Key::PadB);
  EXPECT_FALSE(shows("OptionsPanel"));
  EXPECT_EQ(pauseScreens(), 1);
  key(kv::Key::PadB);
  EXPECT_EQ(pauseScreens(), 0);
}

TEST_F(ScreensTest, TheRetryScreenOffersOneContinuePerRun) {
  quietStage();
  seconds(0.5);
  dieAndWaitForRetry();
  seconds(0.2);
  ASSERT_TRUE(shows("AdvertResume"));
  EXPECT_FALSE(shows("NoAdInfo"));
  EXPECT_EQ(textOf("RetryUI/AdvertResume/Text"), "Continue");
  ASSERT_TRUE(tap("AdvertResume"));
  EXPECT_FALSE(shows("RetryUI")) << "the run goes on at once";

  seconds(6.0);  // past the continued run's shield
  dieAndWaitForRetry();
  seconds(0.5);
  EXPECT_FALSE(shows("AdvertResume"));
  ASSERT_TRUE(shows("NoAdInfo")) << "said where the button was";
  EXPECT_EQ(textOf("RetryUI/NoAdInfo/Text"), "No continue left for this run");

  ASSERT_TRUE(tap("RetryButton"));
  runFrames(2);
  EXPECT_FALSE(shows("RetryUI"));
  EXPECT_LT(PlayerController::totalDistanceTravelled, 0.1f) << "a new run, counted afresh";
}

TEST_F(ScreensTest, HomeShowsTheDemonstrationAndPlayStartsARunWithoutIt) {
  StoreInit::StartGame();
  runFrames(3);
  ASSERT_TRUE(shows("HomeScreen"));
  kv::SceneObject* demoShip = world().findWithTag(tags::Player);
  ASSERT_NE(demoShip, nullptr);
  EXPECT_NE(demoShip->getComponent<DemoMode>(), nullptr);
  EXPECT_TRUE(DemoMode::DemoModeOn);
  EXPECT_FALSE(demoShip->getComponent<kv::Collider>()->enabled());
  EXPECT_FALSE(world().findWithTag(tags::GameCanvas)) << "no HUD behind the home screen";

  ASSERT_TRUE(tap("PlayButton"));
  runFrames(3);
  EXPECT_FALSE(shows("HomeScreen"));
  kv::SceneObject* runShip = world().findWithTag(tags::Player);
  ASSERT_NE(runShip, nullptr);
  EXPECT_EQ(runShip->getComponent<DemoMode>(), nullptr);
  EXPECT_FALSE(DemoMode::DemoModeOn);
  EXPECT_TRUE(runShip->getComponent<kv::Collider>()->enabled());
  EXPECT_TRUE(world().findWithTag(tags::GameCanvas));

  // Home from the pause screen brings the home screen and its demonstration back.
  key(kv::Key::Escape);
  ASSERT_TRUE(tap("HomeButton"));
  runFrames(3);
  EXPECT_TRUE(shows("HomeScreen"));
  EXPECT_EQ(pauseScreens(), 0);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
  EXPECT_TRUE(DemoMode::DemoModeOn);
}

TEST_F(ScreensTest, OptionsShowTheStoredSettingsAndTheirTogglesActAtOnce) {
  kv::Settings::setInt("GraphicsSetting", 1);
  key(kv::Key::Escape);
  ASSERT_TRUE(tap("OptionsButton"));
  EXPECT_TRUE(toggle("MusicToggle").isOn);
  EXPECT_TRUE(toggle("GraphicsToggle").isOn);
  auto* glow = findComponent<kv::GlowEffect>(world(), names::Camera);
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->enabled());
  ASSERT_NE(music(), nullptr);
  EXPECT_TRUE(music()->isPlaying());

  ASSERT_TRUE(tap("MusicToggle"));
  ASSERT_TRUE(tap("GraphicsToggle"));
  EXPECT_EQ(kv::Settings::getInt("MusicSetting", 1), 0);
  EXPECT_EQ(kv::Settings::getInt("GraphicsSetting", 1), 0);
  EXPECT_FALSE(music()->isPlaying()) << "the music stops at once";
  EXPECT_FALSE(glow->enabled()) << "the glow goes at once";

  // A new run keeps both: the music player lives on, still silent, and the glow stays off.
  ASSERT_TRUE(tap("DoneButton"));
  ASSERT_TRUE(tap("HomeButton"));
  runFrames(3);
  std::vector<kv::SceneObject*> players;
  world().forEachObject([&players](kv::SceneObject& object) {
    if (object.name() == kv::Name("MusicPlayer") || object.name() == kv::Name("Music")) {
      players.push_back(&object);
    }
  });
  EXPECT_EQ(players.size(), 1u) << "one music player across scene loads";
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_FALSE(findComponent<kv::GlowEffect>(world(), names::Camera)->enabled());
}

// Settings written in one session hold in the next: no music plays and the glow stays off.
TEST_F(ScreensTest, AFreshStartKeepsMusicAndGraphicsOff) {
  kv::Settings::setInt("MusicSetting", 0);
  kv::Settings::setInt("GraphicsSetting", 0);
  startEngine(KAVOREL_SOURCE_ASSETS);
  ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
  runFrames(3);
  ASSERT_NE(music(), nullptr);
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_FALSE(findComponent<kv::GlowEffect>(world(), names::Camera)->enabled());
}

TEST_F(ScreensTest, TheUpgradeHintShowsTheIconOfTheTabTheStoreWillOpen) {
  quietStage();
  dieAndWaitForRetry();
  const auto& tabs = world().find(names::RetryUI)->getComponent<RetryHandler>()->shopTabIcons;
  ASSERT_GE(tabs.size(), 2u);
  const kv::Name shown = findComponent<kv::Image>(world(), "UpgradeImg")->sprite;
  const auto match =
      std::find_if(tabs.begin(), tabs.end(),
                   [&](const RetryHandler::ShopIconTab& tab) { return tab.icon == shown; });
  ASSERT_NE(match, tabs.end());
  EXPECT_EQ(RetryHandler::activateTabName, match->tabName);
}

}  // namespace
}  // namespace game::test
