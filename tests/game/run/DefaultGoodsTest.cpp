/*
 * Starts a fresh engine for each inventory that earlier launches may have left, loads the first
 * level and checks the ship and the equipped goods. Each case prepares the inventory after the
 * engine has started and before the scene loads, because the load sets off the start-up being
 * tested. State left by one case must be cleared before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/common/Tags.h"
#include "game/store/GoodsInventory.h"
#include "tests/game/store/GameFixture.h"

namespace game::test {
namespace {

class DefaultGoodsTest : public GameFixture {
 protected:
  // Starts no engine, since each case starts its own.
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
  }

  static GoodsInventory& inventory() { return GoodsInventory::instance(); }

  // A failed lookup becomes "(nothing)", so callers compare text and need not unwrap the result.
  static std::string equippedIn(std::string_view category) {
    const auto equipped = inventory().EquippedInCategory(category);
    return equipped ? std::string(equipped.value()->itemId) : "(nothing)";
  }
};

struct StartCase {
  // Only labels failures.
  const char* inventory;
  std::function<void(GoodsInventory&)> before;  // what earlier launches left behind
  const char* ship;                             // the spaceship the run builds
};

// Whatever earlier launches left in the inventory, the run's start-up leaves every category it
// reads with an equipped good and builds the ship.
TEST_F(DefaultGoodsTest, EveryRunStartsWithAShipAndAGoodEquippedInEachCategory) {
  const StartCase cases[] = {
      {"a first launch", [](GoodsInventory&) {}, "a_default_spaceship"},
      {"a launch that ended between giving and equipping",
       [](GoodsInventory& goods) {
         for (const char* good : {"a_default_spaceship", "aa_default_bullet_level_0",
                                  "aa_homing_missles_level_0", "aa_default_engine"}) {
           // A failed ASSERT leaves only this lambda; the test still goes on to load the level.
           ASSERT_TRUE(goods.Give(good, 1).ok());
         }
       },
       "a_default_spaceship"},
      {"the player's own ship",
       [](GoodsInventory& goods) {
         // The defaults are equipped first, so the player's ship has to replace one, and the
         // start-up must not put the default back.
         ASSERT_TRUE(goods.GiveDefaultGoods().ok());
         ASSERT_TRUE(goods.Give("h_red_baron_spaceship", 1).ok());
         ASSERT_TRUE(goods.Equip("h_red_baron_spaceship").ok());
       },
       "h_red_baron_spaceship"},
  };
  for (const StartCase& c : cases) {
    startEngine(KAVOREL_SOURCE_ASSETS);  // a fresh player each time
    kv::Settings::setInt("HasSeenGuide", 1);
    c.before(inventory());
    ASSERT_TRUE(world().loadSceneNow("Level 1-1")) << c.inventory;
    const kv::SceneObject* ship = world().findWithTag(tags::Player);
    ASSERT_NE(ship, nullptr) << c.inventory << ": no ship";
    // The ship is an instantiated copy of its template, hence the suffix.
    EXPECT_EQ(ship->name().str(), std::string(c.ship) + "(Clone)") << c.inventory;
    for (const char* category : {"Spaceships", "Primary Weapon upgrades",
                                 "Secondary Weapon upgrades", "Engine upgrades"}) {
      EXPECT_NE(equippedIn(category), "(nothing)") << c.inventory << ": " << category;
    }
    // The engine goes first, so that nothing is using the directory when it is deleted. The game's
    // own state is not part of the engine and is reset separately.
    engine.reset();
    std::filesystem::remove_all(data.path());
    GameState::resetAll();
  }
}

}  // namespace
}  // namespace game::test
