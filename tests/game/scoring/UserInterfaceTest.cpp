/*
 * Checks the score display at two levels. The static helpers, which format the score and roll the
 * shown number towards the real one, are called directly with numbers. The component is then run
 * in a small scene, where the tests set the static fields of PlayerController, step frames and
 * read the texts, the button and the gauge.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scoring/UserInterface.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// The decimal point counts as one of the eight characters: 57.9 gets four zeros in front, not
// five.
TEST(ScoreReadout, TheScoreShowsAsAtLeastEightCharactersPaddedWithZeros) {
  const std::pair<float, const char*> cases[] = {{0.0f, "00000000"},
                                                 {1234.0f, "00001234"},
                                                 {15.0f, "00000015"},
                                                 {57.9f, "000057.9"},
                                                 {12345678.0f, "12345678"}};
  for (const auto& [score, shown] : cases) {
    // Left uninitialised, so the label cannot lean on what the buffer held before.
    std::array<char, 32> buffer;
    EXPECT_EQ(UserInterface::scoreLabel(score, buffer), shown) << score;
  }
}

// Each step is rounded to a whole number in the direction of travel. From 0 to 1000: 150, then 150
// + 127.5 = 277.5 gives 278, then 278 + 108.3 gives 387. Downwards, 850 - 127.5 = 722.5 gives 722.
// Without the rounding the steps would shrink and the gap would stay open.
TEST(ScoreReadout, TheReadoutClosesFifteenPercentOfTheGapAFrameAndArrives) {
  const struct {
    float from;
    float to;
    std::vector<float> firstSteps;
  } cases[] = {{0.0f, 1000.0f, {150.0f, 278.0f, 387.0f}},
               // Going down (a new run's score) rounds down, so it reaches the score too.
               {1000.0f, 0.0f, {850.0f, 722.0f, 613.0f}},
               {0.0f, 57.9f, {9.0f, 17.0f, 24.0f}}};
  for (const auto& c : cases) {
    float shown = c.from;
    for (float expected : c.firstSteps) {
      shown = UserInterface::rollTowards(shown, c.to);
      EXPECT_EQ(shown, expected) << c.from << " to " << c.to;
    }
    int frames = 0;
    // The limit turns a roll that stalls into a failure instead of an endless loop. For 57.9 the
    // last step must stop on the goal itself and not on 58.
    while (shown != c.to && frames < 1000) {
      shown = UserInterface::rollTowards(shown, c.to);
      ++frames;
    }
    EXPECT_EQ(shown, c.to) << c.from << " to " << c.to << " never arrives";
  }
}

class ReadoutFixture : public ShooterFixture {
 protected:
  // The objects are created before UserInterface is added, so it can find them by name. The tank
  // is set to 0.5, above the 0.1 that counts as empty, before the first frame runs.
  void SetUp() override {
    ShooterFixture::SetUp();
    startRun();
    score = world().createObject("Score")->addComponent<kv::Text>();
    score->setText("SCORE");
    coins = world().createObject("Coins")->addComponent<kv::Text>();
    coins->setText("COINS");
    boostButton = world().createObject("BoostButton")->addComponent<kv::Button>();
    gauge = world().createObject("BoostFull")->addComponent<kv::Image>();
    display = world().find(names::EventSystem)->addComponent<UserInterface>();
    PlayerController::boostTank = 0.5f;
    frames(1);
  }

  // These point to components that belong to the world's objects; the fixture does not own them.
  kv::Text* score = nullptr;
  kv::Text* coins = nullptr;
  kv::Button* boostButton = nullptr;
  kv::Image* gauge = nullptr;
  UserInterface* display = nullptr;
};

TEST_F(ReadoutFixture, AScoreJumpRollsUpFrameByFrame) {
  frames(5);
  EXPECT_EQ(score->text(), "SCORE") << "a score of 0 leaves the scene's text";
  PlayerController::totalScore = 1000.0f;
  std::vector<std::string> shown;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // Repeated texts are dropped, so the list holds the steps of the roll and not one entry per
    // frame.
    if (shown.empty() || shown.back() != score->text()) shown.push_back(score->text());
  }
  // Stops the test here if the roll had too few steps for the indexing below.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "00000150");
  EXPECT_EQ(shown[1], "00000278");
  EXPECT_EQ(shown[2], "00000387");
  EXPECT_EQ(shown.back(), "00001000");
}

// An empty tank (0.1 or less) disables the boost, but the score and the coins the run has
// collected still show: the retry screen must not credit coins the display never counted.
TEST_F(ReadoutFixture, TheReadoutsKeepUpWhileTheTankIsEmpty) {
  PlayerController::boostTank = 0.1f;
  PlayerController::totalScore = 300.0f;
  PlayerController::coinsCollected = 7;
  frames(1);
  EXPECT_EQ(coins->text(), "7");
  // One frame's step: 15 percent of 300.
  EXPECT_EQ(score->text(), "00000045");
  frames(60);
  EXPECT_EQ(score->text(), "00000300");
  EXPECT_FALSE(boostButton->interactable) << "the boost stays off";
  EXPECT_EQ(gauge->fillAmount, 0.0f);
}

}  // namespace
}  // namespace game::test
