/*
 * Follows a prize from its choice to its payment. GivePrize picks a ship or coins, marks a ship as
 * given, stores the prize's path as PendingPrize and puts a chest before the camera; when the
 * panel shows, the balance grows and PendingPrize is emptied. A draw passed in fixes what chance
 * would decide. Only one prize can be on show, so cases that give several remove or close each
 * before the next. The last case checks the prize templates themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ChestAnimation.h"
#include "engine/core/Transform.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/scoring/FCTreat.h"
#include "game/scoring/MissionHandler.h"
#include "game/stage/PowerupInvincible.h"
#include "game/store/StoreMeta.h"
#include "tests/game/scoring/MissionFixture.h"
#include "tests/support/LogCapture.h"

namespace game::test {
namespace {

class PrizesTest : public MissionFixture {
 protected:
  // The prize ships whose flags say they have been given.
  static std::set<int> flaggedShips() {
    // A flag is set as soon as the prize starts, before the ship is in the player's balance, so
    // the set tells which ships were picked, not which are owned.
    std::set<int> given;
    for (int ship = 1; ship <= 14; ++ship) {
      if (kv::SecureSettings::getBool("Has_PrizeShip" + std::to_string(ship))) given.insert(ship);
    }
    return given;
  }

  // Lets the chest open and the panel show.
  void untilPanel() { seconds(3.6); }
};

// A draw of up to 0.5 tries the ships, lowest level first, and falls back to coins when none in
// reach is left. With level 5 and ships 6 to 14 given, 1 to 5 are free, but the first level's 1 to
// 3 are out of reach, so ship 4 comes. Levels 5 and 9 pay the fourth level's 1000 coins.
TEST_F(PrizesTest, ThePrizeOfALevelFollowsTheDrawAndTheShipsNotGivenYet) {
  struct Case {
    int level;
    float draw;
    int givenFrom, givenTo;  // ships already given; none when givenFrom > givenTo
    const char* prize;
    int shipGiven;  // 0 for coins
  };
  const Case cases[] = {
      {2, 0.3f, 1, 0, "PrizeShip1", 1},  // the lowest level's ships first
      {2, 0.3f, 1, 6, "coins_250", 0},   // every ship level 2 reaches is given
      {2, 0.9f, 1, 6, "coins_250", 0},
      {2, 0.9f, 1, 0, "coins_250", 0},   // above one half: coins, ships or not
      {1, 0.5f, 1, 0, "PrizeShip1", 1},  // exactly one half still tries the ships
      {1, 0.5001f, 1, 0, "coins_100", 0},
      {1, 0.0f, 1, 3, "coins_100", 0},
      {3, 0.2f, 1, 6, "PrizeShip7", 7},
      {4, 0.1f, 3, 14, "PrizeShip1", 1},  // four levels: 1 to 4
      {5, 0.0f, 2, 14, "coins_1000", 0},  // 2 to 5, the fifth being the fourth's list: not 1
      {5, 0.0f, 6, 14, "PrizeShip4", 4},
      {9, 0.0f, 1, 14, "coins_1000", 0},
      {0, 0.9f, 1, 0, "coins_100", 0},  // no mission is below the first level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", draw " + std::to_string(c.draw) +
                 ", ships " + std::to_string(c.givenFrom) + "-" + std::to_string(c.givenTo));
    shipsGiven(c.givenFrom, c.givenTo);
    // Taken before the call, which sets the flag at once. Coins must leave the set as it was, and
    // a ship may add only its own number.
    std::set<int> expectedFlags = flaggedShips();
    ASSERT_TRUE(MissionHandler::GivePrize(c.level, c.draw));
    kv::SceneObject* prize = prizeOnShow();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->name().str(), std::string(c.prize) + "(Clone)");
    EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), std::string("Prizes/") + c.prize);
    if (c.shipGiven) expectedFlags.insert(c.shipGiven);
    EXPECT_EQ(flaggedShips(), expectedFlags);
    // GivePrize refuses while a prize is on show, so the next round would fail without this.
    dropPrize();
  }
}

// The refused calls pass 0.1, which would pick a ship. The empty set of flags shows that the
// refusal comes before a ship is marked; otherwise a ship would be used up without being won.
TEST_F(PrizesTest, NoSecondPrizeWhileOneIsOnShow) {
  shipsGiven(1, 0);
  ASSERT_TRUE(MissionHandler::GivePrize(1, 0.9f));
  EXPECT_FALSE(MissionHandler::GivePrize(2, 0.1f)) << "while the chest opens";
  untilPanel();
  ASSERT_TRUE(shows("PrizeCanvas"));
  EXPECT_FALSE(MissionHandler::GivePrize(2, 0.1f)) << "while the panel shows";
  EXPECT_TRUE(flaggedShips().empty());
  EXPECT_EQ(world().findWithTag(tags::Prize), prizeOnShow());
  closePrize();
  EXPECT_TRUE(MissionHandler::GivePrize(2, 0.1f));
}

TEST_F(PrizesTest, APrizeShipIsGivenOnceAndCanBeFlownThen) {
  shipsGiven(1, 0);
  const std::vector<std::pair<const char*, const char*>> won{
      {"bb_chubby_rocket", "Rocketship"},
      {"c_alien_spaceship", "Alien"},
      {"d_toaster_spaceship", "Flying toaster"},
  };
  // Each round asks with the same level and draw and still gets the next ship, because the flag of
  // the one before is set by then.
  for (const auto& [item, name] : won) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(MissionHandler::GivePrize(1, 0.0f));
    EXPECT_EQ(balanceOf(item), 0) << "given when the panel shows";
    untilPanel();
    EXPECT_EQ(textOf("PrizeDetail"), std::string("You won a new item:\n") + name);
    EXPECT_EQ(balanceOf(item), 1);
    EXPECT_TRUE(GoodsInventory::instance().Equip(item)) << "a good of the catalogue";
    closePrize();
  }
  // All three of the first level are won: its prizes are coins from now on.
  ASSERT_TRUE(MissionHandler::GivePrize(1, 0.0f));
  EXPECT_EQ(prizeOnShow()->name().str(), "coins_100(Clone)");
}

TEST_F(PrizesTest, AShipThePlayerHoldsAlreadyIsPassedOver) {
  // Its flag was lost, say; giving it again would add nothing.
  shipsGiven(1, 0);
  ASSERT_TRUE(GoodsInventory::instance().Give("bb_chubby_rocket", 1));
  // Asks for a ship directly, without a draw. Ship 1 has no flag, but its good is already in the
  // balance, so the search has to look there too and move on to PrizeShip2.
  ASSERT_TRUE(MissionHandler::GiveGoodPrize(1));
  EXPECT_EQ(prizeOnShow()->name().str(), "PrizeShip2(Clone)");
}

TEST_F(PrizesTest, ACoinPrizeIsWonAsOftenAsItComesUp) {
  // Shielded: a run that ended meanwhile would bank its own coins into the balance counted here.
  world().findWithTag(tags::Player)->addComponent<PowerupInvincible>();
  const std::int64_t before = coins();
  for (int time = 1; time <= 3; ++time) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(MissionHandler::GivePrize(1, 0.9f));
    untilPanel();
    EXPECT_EQ(textOf("PrizeDetail"), "You won 100 coins!");
    EXPECT_EQ(coins(), before + 100 * time);
    closePrize();
  }
  EXPECT_TRUE(flaggedShips().empty());
}

TEST_F(PrizesTest, TheChestStandsBeforeTheCameraAndPaysWhenThePanelShows) {
  kv::SceneObject* hud = world().findWithTag(tags::GameCanvas);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(MissionHandler::GivePrize(3, 0.9f));
  runFrames(1);
  kv::SceneObject* reveal = world().find("FCTreat");
  ASSERT_NE(reveal, nullptr);
  // The reveal hangs under the camera, so its place and turn are checked in the camera's space and
  // hold wherever the camera stands.
  EXPECT_EQ(reveal->transform().parent(), &world().find(names::Camera)->transform());
  EXPECT_NEAR(glm::distance(reveal->transform().localPosition(), kv::Vec3(0, -0.5f, 3.5f)), 0.0f,
              1e-5f);
  EXPECT_LT(
      kv::angleBetween(reveal->transform().localRotation(), kv::eulerToQuat({25.0f, 180.0f, 0.0f})),
      0.01f);
  auto* chest = reveal->getComponent<kv::ChestAnimation>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->phase(), kv::ChestAnimation::Phase::Closed);
  EXPECT_FALSE(hud->activeSelf()) << "the chest stands alone, the run's buttons put away";
  seconds(0.55);
  EXPECT_TRUE(chest->isOpen());

  const std::int64_t before = coins();
  // With the frame and the 0.55 seconds above, this reaches about 3.45 seconds with nothing paid
  // yet; the 0.15 below goes past the moment the panel comes. A change to that delay must also fit
  // the 3.6 seconds in untilPanel.
  seconds(2.9);
  EXPECT_FALSE(shows("PrizeCanvas"));
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), "Prizes/coins_500");
  seconds(0.15);
  EXPECT_TRUE(shows("PrizeCanvas"));
  EXPECT_EQ(textOf("PrizeDetail"), "You won 500 coins!");
  EXPECT_EQ(coins(), before + 500);
  EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), "");

  // Closing shuts the lid before the chest goes.
  ASSERT_TRUE(tap("CloseButton"));
  EXPECT_FALSE(shows("PrizeCanvas"));
  // The chest can still be asked right after the tap. It goes during the wait below, so the
  // pointer must not be used after that.
  EXPECT_EQ(chest->phase(), kv::ChestAnimation::Phase::Closing);
  seconds(0.6);
  EXPECT_EQ(prizeOnShow(), nullptr);
  EXPECT_TRUE(hud->activeSelf());
}

TEST_F(PrizesTest, ARevealCutShortStillPaysOnceTheNextSceneStarts) {
  kv::test::LogCapture log;
  const std::int64_t before = coins();
  // Level 2 with a draw above one half gives 250 coins, and one second is well short of the panel.
  // PendingPrize is stored in the settings and so outlives the scene, which lets the next start
  // pay.
  ASSERT_TRUE(MissionHandler::GivePrize(2, 0.9f));
  seconds(1.0);
  // Back home from the pause screen, say, before the panel came.
  ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
  runFrames(1);
  EXPECT_EQ(coins(), before + 250);
  EXPECT_EQ(kv::SecureSettings::getString("PendingPrize"), "");
  const std::vector<std::string> lines = log.debugLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("cut short") != line.npos;
  })) << testing::PrintToString(lines);
  // Paid once: the next start finds nothing waiting.
  ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
  runFrames(1);
  EXPECT_EQ(coins(), before + 250);
}

TEST_F(PrizesTest, AGoodTheCatalogueLacksIsAnnouncedWithoutAName) {
  kv::test::LogCapture log;
  kv::SceneObject* original = engine->resources().loadTemplate("Prizes/PrizeShip1");
  ASSERT_NE(original, nullptr);
  // Made straight from the template, so no draw or flag is involved. The unknown good is set on
  // the copy before a frame runs.
  kv::SceneObject* prize = world().instantiate(*original);
  prize->getComponent<FCTreat>()->StoreItem = "no_such_good";
  untilPanel();
  EXPECT_EQ(textOf("PrizeDetail"), "You won a new item:\n");
  EXPECT_TRUE(log.has("no_such_good")) << testing::PrintToString(log.errors());
}

TEST_F(PrizesTest, EveryPrizeTemplateIsAChestTaggedPrizeThatPaysSomething) {
  std::set<std::string> goods;
  for (int number = 1; number <= 14; ++number) {
    const std::string path = "Prizes/PrizeShip" + std::to_string(number);
    SCOPED_TRACE(path);
    const kv::SceneObject* prize = engine->resources().loadTemplate(path);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->name().str(), "PrizeShip" + std::to_string(number));
    EXPECT_TRUE(prize->compareTag(tags::Prize));
    const auto* reveal = prize->getComponent<FCTreat>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->CoinReward, 0);
    EXPECT_TRUE(GoodsInventory::instance().FindItem(reveal->StoreItem)) << reveal->StoreItem;
    // Ties the chest to the ship: StoreItem must be a good the inventory finds and also the name
    // of a template under Spaceships.
    const kv::SceneObject* good =
        engine->resources().loadTemplate("Spaceships/" + reveal->StoreItem);
    ASSERT_NE(good, nullptr);
    // Won, never sold: the store shows it locked until then.
    EXPECT_TRUE(good->getComponent<StoreMeta>()->prizeOnly);
    goods.insert(reveal->StoreItem);
    EXPECT_NE(prize->getComponent<kv::ChestAnimation>(), nullptr);
  }
  EXPECT_EQ(goods.size(), 14u) << "fourteen different ships";
  for (const char* onSale : {"a_default_spaceship", "b_black_beauty_spaceship"}) {
    EXPECT_FALSE(engine->resources()
                     .loadTemplate(std::string("Spaceships/") + onSale)
                     ->getComponent<StoreMeta>()
                     ->prizeOnly);
  }
  // These are the amounts GivePrize picks for levels one to four. A chest pays coins or a ship,
  // not both, so StoreItem is empty here just as CoinReward is 0 for the ships.
  for (int amount : {100, 250, 500, 1000}) {
    const kv::SceneObject* prize =
        engine->resources().loadTemplate("Prizes/coins_" + std::to_string(amount));
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(prize->compareTag(tags::Prize));
    EXPECT_EQ(prize->getComponent<FCTreat>()->CoinReward, amount);
    EXPECT_TRUE(prize->getComponent<FCTreat>()->StoreItem.empty());
  }
}

}  // namespace
}  // namespace game::test
