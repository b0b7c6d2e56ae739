/*
 * Checks how the store's goods get from template files into lists, and how the StoreMeta on each
 * template is read from its data. The tests write scratch files into the four goods folders, start
 * the engine on them and ask KavorelStoreAssets for the lists. One test covers which templates a
 * list holds and in what order; the other covers the fields, their defaults and the error for an
 * unknown kind. Files have to be written before the engine starts and the lists are requested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/store/KavorelStoreAssets.h"
#include "game/store/StoreMeta.h"
#include "tests/game/store/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

class StoreTemplatesTest : public test::GameFixture {
 protected:
  // Uses the same id as file name, object name and ItemID, so the ids read back from a list also
  // show the order of the names.
  void writeGood(const std::string& folder, const std::string& itemId) {
    writeAsset(folder + "/" + itemId + ".json",
               R"({ "name": ")" + itemId +
                   R"(", "components": [ { "type": "StoreMeta", "ItemID": ")" + itemId +
                   R"(" } ] })");
  }

  // A template without StoreMeta puts a readable note in its place, so the list keeps its length
  // and the failed comparison names the template.
  static std::vector<std::string> itemIds(const std::vector<kv::SceneObject*>& templates) {
    std::vector<std::string> ids;
    for (kv::SceneObject* good : templates) {
      const StoreMeta* meta = good->getComponent<StoreMeta>();
      ids.push_back(meta ? meta->ItemID.str() : "(no StoreMeta on " + good->name().str() + ")");
    }
    return ids;
  }
};

// Files are written out of order and across folders; each list holds its own folder, sorted.
TEST_F(StoreTemplatesTest, EachListHoldsItsFolderInAscendingNameOrder) {
  for (const char* id : {"h_tanaris_spaceship", "bb_chubby_rocket", "a_default_spaceship",
                         "h_red_baron_spaceship", "b_black_beauty_spaceship"}) {
    writeGood("Spaceships", id);
  }
  for (const char* id : {"cc_nitro_engine", "aa_default_engine", "bb_fire_engine"}) {
    writeGood("EngineUpgrades", id);
  }
  for (const char* id :
       {"bb_lasers_level_0", "aa_default_bullet_level_1", "aa_default_bullet_level_0"}) {
    writeGood("PrimaryWeapons", id);
  }
  for (const char* id : {"aa_homing_missles_level_2", "aa_homing_missles_level_0"}) {
    writeGood("SecondaryWeapons", id);
  }
  // A sixth file in a folder with five ships: only templates belong in the list, so five ids are
  // still expected.
  writeAsset("Spaceships/notes.txt", "not a template");
  startEngine(assets.path());

  struct Case {
    const char* list;
    std::function<std::vector<kv::SceneObject*>()> get;
    std::vector<std::string> ids;
  };
  // Names compare by character code, in which the underscore comes before the small letters:
  // "b_black_beauty_spaceship" therefore stands before "bb_chubby_rocket".
  const std::vector<Case> cases{
      {"GetSpaceships",
       &KavorelStoreAssets::GetSpaceships,
       {"a_default_spaceship", "b_black_beauty_spaceship", "bb_chubby_rocket",
        "h_red_baron_spaceship", "h_tanaris_spaceship"}},
      {"GetEngines",
       &KavorelStoreAssets::GetEngines,
       {"aa_default_engine", "bb_fire_engine", "cc_nitro_engine"}},
      {"GetPrimaryWeapons",
       &KavorelStoreAssets::GetPrimaryWeapons,
       {"aa_default_bullet_level_0", "aa_default_bullet_level_1", "bb_lasers_level_0"}},
      {"GetSecondaryWeapons",
       &KavorelStoreAssets::GetSecondaryWeapons,
       {"aa_homing_missles_level_0", "aa_homing_missles_level_2"}},
  };
  for (const Case& c : cases) {
    std::vector<kv::SceneObject*> first = c.get();
    EXPECT_EQ(itemIds(first), c.ids) << c.list;
    // An empty list has already failed the comparison above; leaving here avoids calling front on
    // it, and the other lists still get their check.
    if (first.empty()) continue;
    // A new list each time, of the same shared templates.
    kv::SceneObject* const firstTemplate = first.front();
    // Drops only the pointers. The templates belong to something else and stay loaded, so the
    // second call must give the same address again.
    first.clear();
    const std::vector<kv::SceneObject*> second = c.get();
    ASSERT_EQ(second.size(), c.ids.size()) << c.list;
    EXPECT_EQ(second.front(), firstTemplate) << c.list;
  }
}

// Three templates cover three cases: one that fills in the fields, one that gives only weaponType,
// and one whose weaponType is unknown.
TEST_F(StoreTemplatesTest, StoreMetaReadsEveryFieldAndNamesItsKindsInTheData) {
  writeAsset("PrimaryWeapons/bb_lasers_level_2.json", R"({ "name": "bb_lasers_level_2",
    "components": [ { "type": "StoreMeta", "itemType": "VirtualGood", "weaponLevel": 2,
      "weaponType": "Laser", "ItemID": "bb_lasers_level_2", "title": "Level 3 laser",
      "desc": "950 Damage Energy", "cost": "7000", "isAvailable": false } ] })");
  writeAsset("SecondaryWeapons/aa_homing_missles_level_1.json",
             R"({ "name": "aa_homing_missles_level_1",
    "components": [ { "type": "StoreMeta", "weaponType": "HomingMissle" } ] })");
  writeAsset("Spaceships/a_default_spaceship.json", R"({ "name": "a_default_spaceship",
    "components": [ { "type": "StoreMeta", "weaponType": "Rocket" } ] })");
  startEngine(assets.path());

  const std::vector<kv::SceneObject*> lasers = KavorelStoreAssets::GetPrimaryWeapons();
  ASSERT_EQ(lasers.size(), 1u);
  const StoreMeta* laserMeta = lasers[0]->getComponent<StoreMeta>();
  ASSERT_NE(laserMeta, nullptr);
  const StoreMeta& laser = *laserMeta;
  EXPECT_EQ(laser.itemType, StoreMeta::ItemType::VirtualGood);
  EXPECT_EQ(laser.weaponLevel, 2);
  EXPECT_EQ(laser.weaponType, StoreMeta::WeaponType::Laser);
  EXPECT_EQ(laser.ItemID, "bb_lasers_level_2");
  EXPECT_EQ(laser.title, "Level 3 laser");
  EXPECT_EQ(laser.desc, "950 Damage Energy");
  // The cost is text, not a number, and is compared as written in the file.
  EXPECT_EQ(laser.cost, "7000");
  EXPECT_FALSE(laser.isAvailable);

  const std::vector<kv::SceneObject*> missiles = KavorelStoreAssets::GetSecondaryWeapons();
  ASSERT_EQ(missiles.size(), 1u);
  const StoreMeta* missileMeta = missiles[0]->getComponent<StoreMeta>();
  ASSERT_NE(missileMeta, nullptr);
  const StoreMeta& missile = *missileMeta;
  EXPECT_EQ(missile.weaponType, StoreMeta::WeaponType::HomingMissle);
  // Fields the template leaves out keep their defaults.
  EXPECT_EQ(missile.itemType, StoreMeta::ItemType::VirtualGood);
  EXPECT_EQ(missile.weaponLevel, 0);
  EXPECT_EQ(missile.title, "Title");
  EXPECT_EQ(missile.desc, "Desc");
  EXPECT_EQ(missile.cost, "0.99");
  EXPECT_TRUE(missile.isAvailable);

  // A kind the game does not know is an error naming the file and the field.
  kv::test::LogCapture log;
  // The capture begins after the engine has started, so the error has to come from this call:
  // templates are read when a list is first asked for.
  const std::vector<kv::SceneObject*> ships = KavorelStoreAssets::GetSpaceships();
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Spaceships/a_default_spaceship.json"), std::string::npos)
      << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("weaponType"), std::string::npos) << log.errors()[0];
}

}  // namespace
}  // namespace game
