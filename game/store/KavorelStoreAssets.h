/*
 * Lays out the store catalogue as compile-time tables in layers: item records, arrays of pointers
 * to them, categories that view those arrays, and the top lists that the lookups walk. The layers
 * must keep this order, because an in-class initialiser can only use members declared above it.
 * Static constexpr members are inline variables, so each record has one address in the whole
 * program and callers may keep and compare pointers. A new good needs its record plus an entry and
 * a raised count in its category's array.
 */
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/store/StoreCategory.h"
#include "game/store/StoreItem.h"

namespace kv {
class SceneObject;
}

namespace game {

// The catalogue of everything the player can hold: three currencies (coins and two lifetime
// counters), 35 goods and the five categories that group them. It is constant data, so it exists
// from the start of the process and never changes; the lists handed out are new on every call,
// the records they point to are shared.
class KavorelStoreAssets {
  // Of the 35 goods only the shield is single-use; the other 34 are equippable. The kind is not
  // derived from the category, so a new row must set both.
  static constexpr auto kEquippable = kv::InventoryItemKind::EquippableGood;
  static constexpr auto kSingleUse = kv::InventoryItemKind::SingleUseGood;
  static constexpr auto kCurrency = kv::InventoryItemKind::Currency;

 public:
  // The item records and the category records share these constants, so their texts cannot drift
  // apart. Other code passes the exact name, so a changed letter or capital here has to be changed
  // there too.
  static constexpr std::string_view kGeneral = "General";
  static constexpr std::string_view kSpaceships = "Spaceships";
  static constexpr std::string_view kPrimaryWeapons = "Primary Weapon upgrades";
  static constexpr std::string_view kSecondaryWeapons = "Secondary Weapon upgrades";
  static constexpr std::string_view kEngines = "Engine upgrades";

  // The resource folders of the goods templates, one template per good named by its item id.
  static constexpr std::string_view kSpaceshipsFolder = "Spaceships";
  // Folder names are not category names, even where they look alike: engines are "EngineUpgrades"
  // here and "Engine upgrades" above. Only the spaceships use the same text for both, so the two
  // sets are not interchangeable.
  static constexpr std::string_view kEnginesFolder = "EngineUpgrades";
  static constexpr std::string_view kPrimaryWeaponsFolder = "PrimaryWeapons";
  static constexpr std::string_view kSecondaryWeaponsFolder = "SecondaryWeapons";

  // clang-format off
  //                                                 item id                      name                           description                                                  price  kind         category
  // Currencies, in index order.
  static constexpr StoreItem COIN_CURRENCY         {"coin_currency",             "Coin currency",               "Collect coins to buy items",                                    0, kCurrency,   {}};
  static constexpr StoreItem ENEMY_LIFETIME        {"enemy_kills_lifetime",      "Enemy lifetime kills",        "Kill enemies over your lifetime to buy rewards",                0, kCurrency,   {}};
  static constexpr StoreItem DISTANCE_LIFETIME     {"distance_lifetime",         "Lifetime distance",           "Travel a certain distance over your lifetime to buy items",     0, kCurrency,   {}};

  // Goods, in catalogue order. The laser constants run one level behind their display names;
  // ids and names are what the game shows and stores.
  static constexpr StoreItem SHIELD_GOOD           {"shield_good",               "Shield",                      "Shields you from monsters",                                   150, kSingleUse,  kGeneral};

  // Priced 0, as are the default bullet and the default engine. The id is also the template's
  // name, so the two are renamed together.
  static constexpr StoreItem DEFAULT_SPACESHIP     {"a_default_spaceship",       "Starfighter",                 "A dependable steed",                                            0, kEquippable, kSpaceships};
  static constexpr StoreItem BLACK_BEAUTY_SPACESHIP{"b_black_beauty_spaceship",  "Starfighter Limited Edition", "Black and beautiful",                                         500, kEquippable, kSpaceships};
  // Doubled letters slot goods in between single ones: as plain text "b_" sorts before "bb_",
  // because the underscore (95) comes before the lowercase letters (from 97), and "bb_" sorts
  // before "c_". The next two ids extend this one, and a shorter id sorts ahead of a longer one
  // that begins with it.
  static constexpr StoreItem ROCKETSHIP_SPACESHIP  {"bb_chubby_rocket",          "Rocketship",                  "Small, round and surprisingly quick",                        1000, kEquippable, kSpaceships};
  static constexpr StoreItem ROCKETSHIP2_SPACESHIP {"bb_chubby_rocket2",         "Rocketship mk.2",             "Now with extra chub",                                        1500, kEquippable, kSpaceships};
  static constexpr StoreItem ROCKETSHIP3_SPACESHIP {"bb_chubby_rocket3",         "Rocketship mk.3",             "The chubbiest rocket in the galaxy",                         3000, kEquippable, kSpaceships};
  static constexpr StoreItem ALIEN_SPACESHIP       {"c_alien_spaceship",         "Alien",                       "The tides have turned",                                      1500, kEquippable, kSpaceships};
  static constexpr StoreItem TOASTER_SPACESHIP     {"d_toaster_spaceship",       "Flying toaster",              "Striking fear into bread",                                   1500, kEquippable, kSpaceships};
  static constexpr StoreItem PAPERPLANE_SPACESHIP  {"e_paperplane_spaceship",    "Paper Plane",                 "Built from high grade lined paper",                          1500, kEquippable, kSpaceships};
  static constexpr StoreItem ROCKETPLANE_SPACESHIP {"e_rocketplane_spaceship",   "Rocket Plane",                "Blast off",                                                  1500, kEquippable, kSpaceships};
  static constexpr StoreItem UFO_SPACESHIP         {"f_ufo_spaceship",           "UFO",                         "Wooblewooblewooble (UFO noise)",                             2000, kEquippable, kSpaceships};
  static constexpr StoreItem UFO2_SPACESHIP        {"ff_ufo2_spaceship",         "UFO 2",                       "Wooblewooblewooble (UFO noise)",                             2000, kEquippable, kSpaceships};
  static constexpr StoreItem UFO3_SPACESHIP        {"ff_ufo3_spaceship",         "Red UFO",                     "Wooblewooblewooble (UFO noise)",                             2000, kEquippable, kSpaceships};
  static constexpr StoreItem BALLOON_SPACESHIP     {"g_balloon_spaceship",       "Balloon",                     "Piloted by a lonely old man",                                2000, kEquippable, kSpaceships};
  static constexpr StoreItem SUBMARINE_SPACESHIP   {"gg_submarine_spaceship",    "Yellow Submarine",            "Strange place for a submarine",                              2000, kEquippable, kSpaceships};
  // Catalogue order and name order differ here: the category lists Tanaris before Red Baron, while
  // "h_red_baron_spaceship" sorts before "h_tanaris_spaceship". Pair a ship's template with its
  // record by id, not by position.
  static constexpr StoreItem TANARIS_SPACESHIP     {"h_tanaris_spaceship",       "Tanaris",                     "Stealthy, sleek, deadly",                                    5000, kEquippable, kSpaceships};
  static constexpr StoreItem RED_BARON_SPACESHIP   {"h_red_baron_spaceship",     "Red Baron",                   "Fancy pants",                                                5000, kEquippable, kSpaceships};

  // For bullets the id level and the display level agree, with level 0 shown as the default.
  // Sorted as plain text, a level_10 would land between level_1 and level_2.
  static constexpr StoreItem DEFAULT_BULLET        {"aa_default_bullet_level_0", "Default bullet",              "650 Damage Energy",                                             0, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem BULLET_LEVEL_1        {"aa_default_bullet_level_1", "Level 1 bullet",              "800 Damage Energy",                                           300, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem BULLET_LEVEL_2        {"aa_default_bullet_level_2", "Level 2 bullet",              "950 Damage Energy",                                           750, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem BULLET_LEVEL_3        {"aa_default_bullet_level_3", "Level 3 bullet",              "1100 Damage Energy",                                         1250, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem BULLET_LEVEL_4        {"aa_default_bullet_level_4", "Level 4 bullet",              "1250 Damage Energy",                                         2000, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem BULLET_LEVEL_5        {"aa_default_bullet_level_5", "Level 5 bullet",              "1350 Damage Energy",                                         3000, kEquippable, kPrimaryWeapons};
  // For lasers the display level is the id level plus one: bb_lasers_level_0 is "Level 1 laser",
  // bb_lasers_level_5 is "Level 6 lasers". The damage text follows the id level instead, so
  // level_2 reads 950 for bullet and laser alike. The "bb_" prefix sorts the lasers after the
  // "aa_" bullets.
  static constexpr StoreItem DEFAULT_LASER         {"bb_lasers_level_0",         "Level 1 laser",               "650 Damage Energy\nHits Multiple Enemies",                   5000, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem DOUBLE_LASER          {"bb_lasers_level_1",         "Level 2 laser",               "800 Damage Energy\nHits Multiple Enemies",                   5750, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem QUAD_LASER            {"bb_lasers_level_2",         "Level 3 laser",               "950 Damage Energy\nHits Multiple Enemies",                   7000, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem RED_LASER             {"bb_lasers_level_3",         "Level 4 lasers",              "1100 Damage Energy\nHits Multiple Enemies",                  7500, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem DOUBLE_RED_LASER      {"bb_lasers_level_4",         "Level 5 lasers",              "1250 Damage Energy\nHits Multiple Enemies",                 12000, kEquippable, kPrimaryWeapons};
  static constexpr StoreItem QUAD_RED_LASER        {"bb_lasers_level_5",         "Level 6 lasers",              "1350 Damage Energy\nHits Multiple Enemies",                 15000, kEquippable, kPrimaryWeapons};

  // Unlike the ships, bullets and engines, this group has no entry at price 0. The spelling
  // "missles" is part of the ids, so changing it means renaming the templates and stored ids as
  // well.
  static constexpr StoreItem HOMING_MISSLE         {"aa_homing_missles_level_0", "Homing missle",               "1x homing missle",                                            500, kEquippable, kSecondaryWeapons};
  static constexpr StoreItem DOUBLE_HOMING_MISSLES {"aa_homing_missles_level_1", "Double homing missles",       "2x homing missles",                                          2500, kEquippable, kSecondaryWeapons};
  static constexpr StoreItem QUAD_HOMING_MISSLES   {"aa_homing_missles_level_2", "Quad homing missles",         "4x homing missles",                                         15000, kEquippable, kSecondaryWeapons};

  static constexpr StoreItem DEFAULT_ENGINE        {"aa_default_engine",         "Proton Engine",               "1x Boost",                                                      0, kEquippable, kEngines};
  static constexpr StoreItem FIRE_ENGINE           {"bb_fire_engine",            "Fire Engine",                 "2x Boost",                                                   5000, kEquippable, kEngines};
  static constexpr StoreItem NITRO_ENGINE          {"cc_nitro_engine",           "Mega Blast",                  "2x Boost for 2x as Long!",                                  15000, kEquippable, kEngines};
  // clang-format on

 private:
  // A record missing from its group array still compiles, but its category, GetGoods and Find do
  // not see it.
  static constexpr std::array<const StoreItem*, 1> kGeneralGoods{&SHIELD_GOOD};
  // The count and the entries change together. std::array fills missing entries with null without
  // a word: a count of 17 with these 16 entries would leave a null last pointer, which GetGoods
  // would hand out and Find would dereference. Too small a count does not compile.
  static constexpr std::array<const StoreItem*, 16> kShipGoods{
      &DEFAULT_SPACESHIP,     &BLACK_BEAUTY_SPACESHIP, &ROCKETSHIP_SPACESHIP,
      &ROCKETSHIP2_SPACESHIP, &ROCKETSHIP3_SPACESHIP,  &ALIEN_SPACESHIP,
      &TOASTER_SPACESHIP,     &PAPERPLANE_SPACESHIP,   &ROCKETPLANE_SPACESHIP,
      &UFO_SPACESHIP,         &UFO2_SPACESHIP,         &UFO3_SPACESHIP,
      &BALLOON_SPACESHIP,     &SUBMARINE_SPACESHIP,    &TANARIS_SPACESHIP,
      &RED_BARON_SPACESHIP};
  static constexpr std::array<const StoreItem*, 12> kPrimaryWeaponGoods{
      &DEFAULT_BULLET, &BULLET_LEVEL_1, &BULLET_LEVEL_2,   &BULLET_LEVEL_3,
      &BULLET_LEVEL_4, &BULLET_LEVEL_5, &DEFAULT_LASER,    &DOUBLE_LASER,
      &QUAD_LASER,     &RED_LASER,      &DOUBLE_RED_LASER, &QUAD_RED_LASER};
  static constexpr std::array<const StoreItem*, 3> kSecondaryWeaponGoods{
      &HOMING_MISSLE, &DOUBLE_HOMING_MISSLES, &QUAD_HOMING_MISSLES};
  static constexpr std::array<const StoreItem*, 3> kEngineGoods{&DEFAULT_ENGINE, &FIRE_ENGINE,
                                                                &NITRO_ENGINE};

 public:
  // Each category holds a span, a pointer and length into the array above rather than a copy, and
  // it stays valid because that array is static. The name has to be the one its goods carry as
  // their category; the compiler does not compare them.
  static constexpr StoreCategory GENERAL_CATEGORY{kGeneral, kGeneralGoods};
  static constexpr StoreCategory SHIPS_CATEGORY{kSpaceships, kShipGoods};
  static constexpr StoreCategory WEAPONS_PRIMARY_CATEGORY{kPrimaryWeapons, kPrimaryWeaponGoods};
  static constexpr StoreCategory WEAPONS_SECONDARY_CATEGORY{kSecondaryWeapons,
                                                            kSecondaryWeaponGoods};
  static constexpr StoreCategory ENGINES_CATEGORY{kEngines, kEngineGoods};

  // 28.
  static int GetVersion();
  // The three currencies in index order.
  static std::vector<const StoreItem*> GetCurrencies();
  // The 35 goods: the shield, the spaceships, the primary weapons, the secondary weapons and
  // the engines, each group in its category's order.
  static std::vector<const StoreItem*> GetGoods();
  static std::vector<const StoreCategory*> GetCategories();
  // Any currency or good by item id; null for an id the catalogue does not have.
  static const StoreItem* Find(std::string_view itemId);

  // The goods templates of one folder (of the current resources), ascending by name: the item
  // ids carry sort prefixes so that this is the display order, default good first. The list is
  // new on every call; the templates are the shared, cached ones.
  static std::vector<kv::SceneObject*> GetSpaceships();
  static std::vector<kv::SceneObject*> GetEngines();
  static std::vector<kv::SceneObject*> GetPrimaryWeapons();
  static std::vector<kv::SceneObject*> GetSecondaryWeapons();

 private:
  // StoreInit asks the inventory for currency 0 when it logs the coin balance, so the coins stay
  // first.
  static constexpr std::array<const StoreItem*, 3> kCurrencies{&COIN_CURRENCY, &ENEMY_LIFETIME,
                                                               &DISTANCE_LIFETIME};
  // This order sets the layout of GetGoods: index 0 is the shield, 1 to 16 the ships, 17 to 28 the
  // primary weapons, 29 to 31 the secondary weapons and 32 to 34 the engines. A category left out
  // here disappears from GetCategories, GetGoods and Find together.
  static constexpr std::array<const StoreCategory*, 5> kCategories{
      &GENERAL_CATEGORY, &SHIPS_CATEGORY, &WEAPONS_PRIMARY_CATEGORY, &WEAPONS_SECONDARY_CATEGORY,
      &ENGINES_CATEGORY};
};

}  // namespace game
