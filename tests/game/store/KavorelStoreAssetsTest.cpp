/*
 * Pins the store catalogue: its version, currencies, goods, prices, texts and categories. The
 * expected values are written out here, so a change to the catalogue has to be made in both
 * places. The checks read the lists of record pointers and look up single records by id. They also
 * hold the rules that tie the lists together: ids are unique, each good sits in one category, and
 * the lists point to the same shared records.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/store/KavorelStoreAssets.h"

namespace game {
namespace {

using Kind = kv::InventoryItemKind;

// The order matters as well as the content, because the inventory's CurrencyAt addresses
// currencies by this index.
TEST(KavorelStoreAssetsTest, VersionAndCurrenciesInIndexOrder) {
  EXPECT_EQ(KavorelStoreAssets::GetVersion(), 28);
  const std::vector<const StoreItem*> currencies = KavorelStoreAssets::GetCurrencies();
  ASSERT_EQ(currencies.size(), 3u);
  EXPECT_EQ(currencies[0]->itemId, "coin_currency");
  EXPECT_EQ(currencies[0]->name, "Coin currency");
  EXPECT_EQ(currencies[0]->description, "Collect coins to buy items");
  EXPECT_EQ(currencies[1]->itemId, "enemy_kills_lifetime");
  EXPECT_EQ(currencies[1]->name, "Enemy lifetime kills");
  EXPECT_EQ(currencies[2]->itemId, "distance_lifetime");
  EXPECT_EQ(currencies[2]->description,
            "Travel a certain distance over your lifetime to buy items");
  for (const StoreItem* currency : currencies) EXPECT_EQ(currency->kind, Kind::Currency);
}

// Prices decide what the player can buy and the order is the order the game lists goods in.
TEST(KavorelStoreAssetsTest, GoodsInCatalogueOrderWithTheirPrices) {
  const std::vector<std::pair<std::string, int>> expected = {{"shield_good", 150},
                                                             {"a_default_spaceship", 0},
                                                             {"b_black_beauty_spaceship", 500},
                                                             {"bb_chubby_rocket", 1000},
                                                             {"bb_chubby_rocket2", 1500},
                                                             {"bb_chubby_rocket3", 3000},
                                                             {"c_alien_spaceship", 1500},
                                                             {"d_toaster_spaceship", 1500},
                                                             {"e_paperplane_spaceship", 1500},
                                                             {"e_rocketplane_spaceship", 1500},
                                                             {"f_ufo_spaceship", 2000},
                                                             {"ff_ufo2_spaceship", 2000},
                                                             {"ff_ufo3_spaceship", 2000},
                                                             {"g_balloon_spaceship", 2000},
                                                             {"gg_submarine_spaceship", 2000},
                                                             {"h_tanaris_spaceship", 5000},
                                                             {"h_red_baron_spaceship", 5000},
                                                             {"aa_default_bullet_level_0", 0},
                                                             {"aa_default_bullet_level_1", 300},
                                                             {"aa_default_bullet_level_2", 750},
                                                             {"aa_default_bullet_level_3", 1250},
                                                             {"aa_default_bullet_level_4", 2000},
                                                             {"aa_default_bullet_level_5", 3000},
                                                             {"bb_lasers_level_0", 5000},
                                                             {"bb_lasers_level_1", 5750},
                                                             {"bb_lasers_level_2", 7000},
                                                             {"bb_lasers_level_3", 7500},
                                                             {"bb_lasers_level_4", 12000},
                                                             {"bb_lasers_level_5", 15000},
                                                             {"aa_homing_missles_level_0", 500},
                                                             {"aa_homing_missles_level_1", 2500},
                                                             {"aa_homing_missles_level_2", 15000},
                                                             {"aa_default_engine", 0},
                                                             {"bb_fire_engine", 5000},
                                                             {"cc_nitro_engine", 15000}};
  // Copied into pairs of id and price so that one comparison covers order, prices, and missing or
  // extra goods, and a failure prints both lists.
  std::vector<std::pair<std::string, int>> actual;
  for (const StoreItem* good : KavorelStoreAssets::GetGoods()) {
    actual.emplace_back(std::string(good->itemId), good->price);
  }
  EXPECT_EQ(actual, expected);
}

// Currencies and goods are checked in one set, since they share one id space: the inventory looks
// both up by id alone. 3 currencies and 35 goods make 38.
TEST(KavorelStoreAssetsTest, EveryItemHasATextAndAUniqueId) {
  std::set<std::string_view> ids;
  std::vector<const StoreItem*> items = KavorelStoreAssets::GetCurrencies();
  for (const StoreItem* good : KavorelStoreAssets::GetGoods()) items.push_back(good);
  for (const StoreItem* item : items) {
    // insert reports false for an id already in the set, so a duplicate is named here and not just
    // seen in the final count.
    EXPECT_TRUE(ids.insert(item->itemId).second) << item->itemId;
    EXPECT_FALSE(item->name.empty()) << item->itemId;
    EXPECT_FALSE(item->description.empty()) << item->itemId;
  }
  EXPECT_EQ(ids.size(), 38u);
}

// The comparison is exact, down to the line break in the laser text and the spelling of "missle".
// Ids count levels from 0 and names from 1, so bb_lasers_level_3 is "Level 4 lasers".
TEST(KavorelStoreAssetsTest, TextsKeepTheirExactWording) {
  EXPECT_EQ(KavorelStoreAssets::Find("bb_lasers_level_3")->name, "Level 4 lasers");
  EXPECT_EQ(KavorelStoreAssets::Find("bb_lasers_level_5")->description,
            "1350 Damage Energy\nHits Multiple Enemies");
  EXPECT_EQ(KavorelStoreAssets::Find("ff_ufo3_spaceship")->name, "Red UFO");
  EXPECT_EQ(KavorelStoreAssets::Find("f_ufo_spaceship")->description,
            "Wooblewooblewooble (UFO noise)");
  EXPECT_EQ(KavorelStoreAssets::Find("cc_nitro_engine")->name, "Mega Blast");
  EXPECT_EQ(KavorelStoreAssets::Find("cc_nitro_engine")->description, "2x Boost for 2x as Long!");
  EXPECT_EQ(KavorelStoreAssets::Find("aa_homing_missles_level_0")->name, "Homing missle");
  EXPECT_EQ(KavorelStoreAssets::Find("b_black_beauty_spaceship")->name,
            "Starfighter Limited Edition");
  // An unknown id gives null, so callers must check before using the record.
  EXPECT_EQ(KavorelStoreAssets::Find("nothing_of_the_kind"), nullptr);
}

// The counts 1 + 16 + 12 + 3 + 3 add up to the 35 goods. A new good must go into both the goods
// list and its category's list, and its own category field must match that category's name.
TEST(KavorelStoreAssetsTest, CategoriesGroupEveryGoodOnceUnderItsOwnCategoryName) {
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"General", 1},
      {"Spaceships", 16},
      {"Primary Weapon upgrades", 12},
      {"Secondary Weapon upgrades", 3},
      {"Engine upgrades", 3}};
  std::vector<std::pair<std::string, std::size_t>> actual;
  std::set<const StoreItem*> grouped;
  for (const StoreCategory* category : KavorelStoreAssets::GetCategories()) {
    actual.emplace_back(std::string(category->name), category->goods.size());
    for (const StoreItem* good : category->goods) {
      EXPECT_EQ(good->category, category->name) << good->itemId;
      // The set holds record addresses, so a good listed twice fails here, whether in two
      // categories or twice in one.
      EXPECT_TRUE(grouped.insert(good).second) << good->itemId << " is in two categories";
    }
  }
  EXPECT_EQ(actual, expected);
  // No good was grouped twice, so equal sizes mean that none was left out of the categories.
  EXPECT_EQ(grouped.size(), KavorelStoreAssets::GetGoods().size());

  // The shield is counted in units; everything else is owned or not.
  for (const StoreItem* good : KavorelStoreAssets::GetGoods()) {
    // The kind goes with how balances behave in the inventory: shields add up, while an equippable
    // good stays at 1 however often it is given.
    EXPECT_EQ(good->kind,
              good->itemId == "shield_good" ? Kind::SingleUseGood : Kind::EquippableGood)
        << good->itemId;
  }
}

// Each call returns its own vector, so clearing one doesn't affect the next. The pointers in it
// lead to the same static records that Find returns, which is why goods can be compared by
// address.
TEST(KavorelStoreAssetsTest, ListsAreNewButRecordsAreShared) {
  std::vector<const StoreItem*> first = KavorelStoreAssets::GetGoods();
  first.clear();
  const std::vector<const StoreItem*> second = KavorelStoreAssets::GetGoods();
  ASSERT_EQ(second.size(), 35u);
  // Index 1, as the shield comes first in the catalogue.
  EXPECT_EQ(second[1], &KavorelStoreAssets::DEFAULT_SPACESHIP);
  EXPECT_EQ(KavorelStoreAssets::Find("a_default_spaceship"),
            &KavorelStoreAssets::DEFAULT_SPACESHIP);
}

// Plain digits without separator or currency sign; a free good shows "0", not an empty text.
TEST(KavorelStoreAssetsTest, PriceTextIsTheDecimalCoinAmount) {
  EXPECT_EQ(KavorelStoreAssets::DEFAULT_ENGINE.PriceText(), "0");
  EXPECT_EQ(KavorelStoreAssets::SHIELD_GOOD.PriceText(), "150");
  EXPECT_EQ(KavorelStoreAssets::QUAD_RED_LASER.PriceText(), "15000");
}

}  // namespace
}  // namespace game
