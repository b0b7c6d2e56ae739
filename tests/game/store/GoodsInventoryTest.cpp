/*
 * Exercises the player's inventory against a real SQLite file in a scratch folder: giving, buying,
 * equipping, default goods, lookups and balance listeners. Each test starts with an empty
 * database, brings the player into some state through the inventory itself, then checks balances,
 * equipped goods and error codes. Failed operations are checked for leaving the earlier state
 * untouched. Reopening the same file stands for a new session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Database.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace game {
namespace {

using kv::InventoryError;

constexpr const char* kCoins = "coin_currency";
// These two are category names, which EquippedInCategory takes; the coin constant above is an item
// id.
constexpr const char* kShips = "Spaceships";
constexpr const char* kPrimary = "Primary Weapon upgrades";

class GoodsInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }

  // The inventory works on the database by reference, so it goes before the database is replaced.
  // The file stays the same, so what was stored is there again afterwards.
  void reopen() {
    inventory.reset();
    database = std::make_unique<kv::Database>(kv::Database::open(folder / "player.sqlite3"));
    inventory = std::make_unique<GoodsInventory>(*database);
  }

  // For ids in the catalogue only, because it takes the value without looking at the error. Tests
  // of unknown ids call BalanceOf directly.
  std::int64_t balance(std::string_view itemId) const {
    return inventory->BalanceOf(itemId).value();
  }

  // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the calling
  // test runs on.
  void give(std::string_view itemId, std::int64_t amount) {
    ASSERT_TRUE(inventory->Give(itemId, amount).ok()) << itemId;
  }

  // Needs something equipped in the category. Where nothing may be, tests ask EquippedInCategory
  // and compare its error.
  std::string equippedIn(std::string_view category) const {
    return std::string(inventory->EquippedInCategory(category).value()->itemId);
  }

  // Members are destroyed in reverse order: the inventory first, then the database it refers to,
  // then the folder with the file. Keep this order.
  kv::test::ScratchDirectory folder;
  std::unique_ptr<kv::Database> database;
  std::unique_ptr<GoodsInventory> inventory;
};

// Known goods and currencies have a balance of 0 rather than an error before anything is given,
// while a category with nothing equipped answers NotFound. The defaults then fill four categories
// with one good each and add no coins.
TEST_F(GoodsInventoryTest, FirstLaunchHoldsNothingUntilTheDefaultGoodsAreGiven) {
  for (const StoreItem* currency : KavorelStoreAssets::GetCurrencies()) {
    EXPECT_EQ(balance(currency->itemId), 0);
  }
  for (const StoreItem* good : KavorelStoreAssets::GetGoods()) EXPECT_EQ(balance(good->itemId), 0);
  for (const StoreCategory* category : KavorelStoreAssets::GetCategories()) {
    EXPECT_EQ(inventory->EquippedInCategory(category->name).error(), InventoryError::NotFound);
  }

  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  for (const char* good : {"a_default_spaceship", "aa_default_bullet_level_0",
                           "aa_homing_missles_level_0", "aa_default_engine"}) {
    EXPECT_EQ(balance(good), 1) << good;
    EXPECT_TRUE(inventory->IsEquipped(good).value()) << good;
  }
  EXPECT_EQ(balance(kCoins), 0);
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
  EXPECT_EQ(equippedIn("Engine upgrades"), "aa_default_engine");
  EXPECT_EQ(equippedIn("Secondary Weapon upgrades"), "aa_homing_missles_level_0");
}

// The second call finds another ship equipped and keeps it; it also leaves the default ship at 1
// instead of adding another.
TEST_F(GoodsInventoryTest, DefaultGoodsLeaveThePlayersChoicesAlone) {
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  give("h_red_baron_spaceship", 1);
  ASSERT_TRUE(inventory->Equip("h_red_baron_spaceship").ok());

  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  EXPECT_EQ(equippedIn(kShips), "h_red_baron_spaceship");
  EXPECT_EQ(balance("a_default_spaceship"), 1);
}

// A session that ended after giving a default good but before equipping it must not leave the
// run without a ship to build.
TEST_F(GoodsInventoryTest, DefaultGoodOwnedButNotEquippedIsEquipped) {
  // Giving alone doesn't equip, which makes exactly the half-finished state this test needs.
  give("a_default_spaceship", 1);
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
}

// A launch that ends (a kill, a crash, a power cut) while the defaults are given must not leave a
// default owned with nothing equipped in its category: giving and equipping are one step. The
// trigger stands in for that end, failing the step at its last write.
TEST_F(GoodsInventoryTest, ADefaultGoodIsGivenAndEquippedTogetherOrNotAtAll) {
  // A TEMP trigger belongs to this connection and is not stored in the player's file. RAISE(ABORT)
  // fails the insert that equips, after the good was given, so a balance of 0 afterwards shows
  // that the giving was undone too.
  database->execute(
      "CREATE TEMP TRIGGER power_cut BEFORE INSERT ON inventory_equipped"
      " BEGIN SELECT RAISE(ABORT, 'power cut'); END");
  {
    kv::test::LogCapture log;
    EXPECT_EQ(inventory->GiveDefaultGoods().error(), InventoryError::StorageFailed);
    EXPECT_TRUE(log.has("a_default_spaceship")) << "the failure names the good";
  }
  EXPECT_EQ(balance("a_default_spaceship"), 0) << "not given without being equipped";

  // With the trigger gone the same call succeeds, so the failed attempt left nothing that blocks a
  // retry.
  database->execute("DROP TRIGGER power_cut");
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  EXPECT_EQ(balance("a_default_spaceship"), 1);
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
}

// Equippable goods are owned or not: giving 1 and then 3 leaves 1, not 4.
TEST_F(GoodsInventoryTest, GivingAnOwnedSpaceshipAgainKeepsItAtOne) {
  give("c_alien_spaceship", 1);
  give("c_alien_spaceship", 3);
  EXPECT_EQ(balance("c_alien_spaceship"), 1);
}

// The price is 500, so a balance equal to the price is enough and ends at 0. Buying leaves the
// equipped ship alone; a caller that wants the new one in use must call Equip as well.
TEST_F(GoodsInventoryTest, BuyingWithExactlyEnoughCoinsOwnsButDoesNotEquip) {
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  give(kCoins, 500);
  EXPECT_TRUE(inventory->CanAffordItem("b_black_beauty_spaceship").value());
  ASSERT_TRUE(inventory->BuyWithCoins("b_black_beauty_spaceship").ok());
  EXPECT_EQ(balance(kCoins), 0);
  EXPECT_EQ(balance("b_black_beauty_spaceship"), 1);
  EXPECT_FALSE(inventory->IsEquipped("b_black_beauty_spaceship").value());
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
}

// The ship costs 500. With 499 the purchase is refused, and neither the coins nor the ship's
// balance move.
TEST_F(GoodsInventoryTest, OneCoinShortChangesNothing) {
  give(kCoins, 499);
  EXPECT_FALSE(inventory->CanAffordItem("b_black_beauty_spaceship").value());
  const kv::InventoryResult<> bought = inventory->BuyWithCoins("b_black_beauty_spaceship");
  ASSERT_FALSE(bought.ok());
  EXPECT_EQ(bought.error(), InventoryError::NotEnoughCoins);
  EXPECT_EQ(balance(kCoins), 499);
  EXPECT_EQ(balance("b_black_beauty_spaceship"), 0);
}

// At 150 each, 400 coins go to 250 and then 100, which is too little for a third. Unlike ships,
// shields add up, so the balance reaches 2.
TEST_F(GoodsInventoryTest, ShieldsAreBoughtOneUnitAtATime) {
  give(kCoins, 400);
  ASSERT_TRUE(inventory->BuyWithCoins("shield_good").ok());
  ASSERT_TRUE(inventory->BuyWithCoins("shield_good").ok());
  EXPECT_EQ(inventory->BuyWithCoins("shield_good").error(), InventoryError::NotEnoughCoins);
  EXPECT_EQ(balance("shield_good"), 2);
  EXPECT_EQ(balance(kCoins), 100);
}

// Bullets and lasers share one category, and a category has one equipped good. The loop goes
// through all its goods to show that just the laser is left equipped, and that IsEquipped gives
// false, not an error, for goods never owned. Other categories keep their choice.
TEST_F(GoodsInventoryTest, EquippingALaserUnequipsTheBullet) {
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  give("aa_default_bullet_level_3", 1);
  ASSERT_TRUE(inventory->Equip("aa_default_bullet_level_3").ok());
  give("bb_lasers_level_0", 1);
  ASSERT_TRUE(inventory->Equip("bb_lasers_level_0").ok());

  EXPECT_EQ(equippedIn(kPrimary), "bb_lasers_level_0");
  for (const StoreItem* good : KavorelStoreAssets::WEAPONS_PRIMARY_CATEGORY.goods) {
    EXPECT_EQ(inventory->IsEquipped(good->itemId).value(), good->itemId == "bb_lasers_level_0")
        << good->itemId;
  }
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
}

TEST_F(GoodsInventoryTest, EquippingAGoodNotOwnedFailsAndChangesNothing) {
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  const kv::InventoryResult<> equipped = inventory->Equip("bb_fire_engine");
  ASSERT_FALSE(equipped.ok());
  EXPECT_EQ(equipped.error(), InventoryError::NotOwned);
  EXPECT_EQ(equippedIn("Engine upgrades"), "aa_default_engine");
}

// 5250 coins less the 5000 for the engine leave 250. Balances, ownership and the equipped engine
// are all read back through a new connection and a new inventory.
TEST_F(GoodsInventoryTest, EverythingSurvivesANewSession) {
  ASSERT_TRUE(inventory->GiveDefaultGoods().ok());
  give(kCoins, 5250);
  give("enemy_kills_lifetime", 31);
  ASSERT_TRUE(inventory->BuyWithCoins("bb_fire_engine").ok());
  ASSERT_TRUE(inventory->Equip("bb_fire_engine").ok());

  reopen();
  EXPECT_EQ(balance(kCoins), 250);
  EXPECT_EQ(balance("enemy_kills_lifetime"), 31);
  EXPECT_EQ(balance("bb_fire_engine"), 1);
  EXPECT_EQ(equippedIn("Engine upgrades"), "bb_fire_engine");
  EXPECT_EQ(equippedIn(kShips), "a_default_spaceship");
}

// An id outside the catalogue gives NotFound from each of these calls, never a balance of 0 or
// NotOwned. The message carries the id, so a log shows which one was wrong.
TEST_F(GoodsInventoryTest, UnknownIdsAreNotFound) {
  constexpr const char* kUnknown = "z_golden_spaceship";
  EXPECT_EQ(inventory->FindItem(kUnknown).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->BalanceOf(kUnknown).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->Give(kUnknown, 1).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->BuyWithCoins(kUnknown).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->Equip(kUnknown).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->EquippedInCategory("Hats").error(), InventoryError::NotFound);
  EXPECT_NE(inventory->FindItem(kUnknown).message().find(kUnknown), std::string::npos);
}

// Currencies are found by the same lookup as goods.
TEST_F(GoodsInventoryTest, FindItemGivesTheCatalogueRecord) {
  const StoreItem* found = inventory->FindItem("d_toaster_spaceship").value();
  EXPECT_EQ(found->name, "Flying toaster");
  EXPECT_EQ(found->description, "Striking fear into bread");
  EXPECT_EQ(found->PriceText(), "1500");
  EXPECT_EQ(inventory->FindItem(kCoins).value()->name, "Coin currency");
}

// The index follows the catalogue's currency order: 0 coins, 1 enemy kills, 2 distance. An index
// past the end or below zero gives NotFound.
TEST_F(GoodsInventoryTest, CurrencyAtAddressesCurrenciesByIndex) {
  give(kCoins, 250);
  give("enemy_kills_lifetime", 12);
  const GoodsInventory::CurrencyBalance coins = inventory->CurrencyAt(0).value();
  EXPECT_EQ(coins.currency->itemId, kCoins);
  EXPECT_EQ(coins.balance, 250);
  EXPECT_EQ(inventory->CurrencyAt(1).value().balance, 12);
  EXPECT_EQ(inventory->CurrencyAt(2).value().currency->itemId, "distance_lifetime");
  EXPECT_EQ(inventory->CurrencyAt(3).error(), InventoryError::NotFound);
  EXPECT_EQ(inventory->CurrencyAt(-1).error(), InventoryError::NotFound);
}

// Each purchase changes two balances, coins and shields, yet logs one line. The whole list is
// compared, so a line for the 700 coins given or the 300 spent would fail the test.
TEST_F(GoodsInventoryTest, GoodBalanceChangesAreLoggedAndCoinsAreNot) {
  inventory->AddGoodBalanceListener(&GoodsInventory::LogGoodBalance);
  kv::test::LogCapture log;
  give(kCoins, 700);
  ASSERT_TRUE(inventory->BuyWithCoins("shield_good").ok());
  ASSERT_TRUE(inventory->BuyWithCoins("shield_good").ok());
  give("a_default_spaceship", 1);
  const std::vector<std::string> expected = {"shield_good now has a balance of 1",
                                             "shield_good now has a balance of 2",
                                             "a_default_spaceship now has a balance of 1"};
  EXPECT_EQ(log.debugLines(), expected);
}

}  // namespace
}  // namespace game
