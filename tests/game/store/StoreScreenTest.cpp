/*
 * Plays the store scene "Equip" as a player would and reads the result off the cost button, the
 * panels, the labels and the player's inventory. Each test fills the inventory first, then opens
 * the scene on a tab, moves the carousel and runs frames so that the details catch up before it
 * reads them. The tab to open travels through a static of RetryHandler, and goods and coins sit in
 * the shared GoodsInventory instance. One fixture uses the game's own assets, so its indices and
 * prices follow those templates; the other writes small templates to test the carousel's own
 * rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SwipeSelector.h"
#include "engine/ui/Text.h"
#include "game/run/RetryHandler.h"
#include "game/store/ChangeableButton.h"
#include "game/store/CostButtonHandler.h"
#include "game/store/GoodsInventory.h"
#include "game/store/StoreMeta.h"
#include "game/store/SwipeStoreItem.h"
#include "tests/game/store/GameFixture.h"

namespace game {
namespace {

constexpr const char* kCoins = "coin_currency";
constexpr const char* kBlackBeauty = "b_black_beauty_spaceship";

// The real store scene on the game's own assets, over a scratch player's inventory.
class StoreScreenTest : public test::GameFixture {
 protected:
  // The engine's component types are registered before any scene loads, because the store scene is
  // built of them as well as of the game's own.
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
  }

  // What a run gives before it first builds the ship.
  void giveDefaults() { ASSERT_TRUE(inventory().GiveDefaultGoods().ok()); }

  static GoodsInventory& inventory() { return GoodsInventory::instance(); }
  // A failed ASSERT inside this helper ends only the helper: the calling test runs on, with the
  // failure recorded.
  void giveCoins(int coins) { ASSERT_TRUE(inventory().Give(kCoins, coins).ok()); }
  std::int64_t balance(const char* id) { return inventory().BalanceOf(id).value(); }
  bool equipped(const char* id) { return inventory().IsEquipped(id).value(); }

  // The tab name has to be set before the scene loads, since the store reads it while opening. The
  // pointer in store is looked up anew on each call, which matters when one test opens the scene
  // twice.
  void openStore(const std::string& tab = "spaceships") {
    RetryHandler::activateTabName = tab;
    ASSERT_TRUE(world().loadSceneNow("Equip"));
    runFrames(2);
    store = world().find("EventSystem")->getComponent<SwipeStoreItem>();
    ASSERT_NE(store, nullptr);
  }

  // Swipes the carousel to a copy and lets the details refresh.
  void showItem(int index) {
    store->swipeCtrl->select(index);
    runFrames(30);
  }

  // Gives the position in obj of the copy on show, or -1 when CurrentItem matches none of them.
  int currentIndex() const {
    for (std::size_t i = 0; i < store->obj.size(); ++i) {
      if (store->obj[i] == store->CurrentItem) return static_cast<int>(i);
    }
    return -1;
  }

  // A label that cannot be found gives "(no Title)" or the like, so the comparison fails with a
  // readable message instead of a null access. An object that is found must carry a Text.
  std::string textOf(const char* name) {
    kv::SceneObject* object = world().find(name);
    return object ? object->getComponent<kv::Text>()->text() : "(no " + std::string(name) + ")";
  }
  // Relies on find passing over hidden objects: a closed panel comes back as null, an open one
  // does not.
  bool shown(const char* name) { return world().find(name) != nullptr; }

  kv::Image& costImage() { return *world().find("Cost")->getComponent<kv::Image>(); }
  // Expected sprites are taken from the button's own component, so the tests stay right when the
  // scene's artwork changes.
  const ChangeableButton& costLook() {
    return *world().find("Cost")->getComponent<ChangeableButton>();
  }

  // Calls the handler directly, without the button or any input in between. The way from the
  // keyboard to the button has its own test, ArrowKeysSwipeAndReturnTapsTheCostButton.
  void tapCost() {
    world().find("EventSystem")->getComponent<CostButtonHandler>()->ChooseCurrentItem();
  }

  // Null until openStore has run, so showItem and currentIndex may only be called after it.
  SwipeStoreItem* store = nullptr;
};

TEST_F(StoreScreenTest, OpensOnTheEquippedShipAndShowsItSelected) {
  giveDefaults();
  ASSERT_TRUE(inventory().Give("bb_chubby_rocket", 1).ok());
  // Equipping happens before the store opens, so the carousel has to start at this ship's index,
  // 2, and not at the first ship.
  ASSERT_TRUE(inventory().Equip("bb_chubby_rocket").ok());
  openStore();
  runFrames(30);
  ASSERT_EQ(store->obj.size(), 16u);
  EXPECT_EQ(store->startItem, 2);
  EXPECT_EQ(currentIndex(), 2);
  EXPECT_EQ(store->CurrentItem->getComponent<StoreMeta>()->ItemID.str(), "bb_chubby_rocket");
  EXPECT_EQ(textOf("Title"), "Rocketship");
  EXPECT_EQ(textOf("CostText"), "Selected");
  EXPECT_FALSE(shown("CostCoin3d"));
  EXPECT_EQ(costImage().sprite, costLook().activeImage);
  EXPECT_EQ(textOf("Balance"), "0");
}

// Every state of the details area, one good each, with 600 coins.
TEST_F(StoreScreenTest, DetailsSayWhatTheCostButtonWouldDo) {
  giveDefaults();
  // 600 coins cover the 500 of the ship at index 1, so its price shows with the inactive look.
  // With no coins the same ship shows the disabled look, as
  // ATooDearGoodOpensTheAffordPanelAndIsNotBought checks.
  giveCoins(600);
  ASSERT_TRUE(inventory().Give("bb_chubby_rocket2", 1).ok());
  openStore();
  struct Case {
    // Position of the good in the carousel, which depends on the set of ship templates: a new ship
    // that sorts before these moves the numbers.
    int index;
    const char* id;
    const char* label;
    bool coinIcon;
    const char* look;  // the ChangeableButton sprite it shows
    float alpha;
  };
  const Case cases[] = {
      {0, "a_default_spaceship", "Selected", false, "active", 1.0f},
      {1, kBlackBeauty, "500", true, "inactive", 1.0f},
      // A prize ship, affordable or not, is won and never bought; one won already is like
      // any owned good.
      {2, "bb_chubby_rocket", "Mission prize", false, "disabled", ChangeableButton::kDisabledAlpha},
      {3, "bb_chubby_rocket2", "Select", false, "inactive", 1.0f},
  };
  for (const Case& c : cases) {
    showItem(c.index);
    SCOPED_TRACE(c.id);
    EXPECT_EQ(store->CurrentItem->getComponent<StoreMeta>()->ItemID.str(), c.id);
    EXPECT_EQ(textOf("CostText"), c.label);
    EXPECT_EQ(shown("CostCoin3d"), c.coinIcon);
    // Turns the word of the table into the live button's sprite; a word other than "active" or
    // "inactive" counts as disabled.
    const kv::Name expected = std::string(c.look) == "active"     ? costLook().activeImage
                              : std::string(c.look) == "inactive" ? costLook().inactiveImage
                                                                  : costLook().disabledImage;
    EXPECT_EQ(costImage().sprite, expected);
    EXPECT_FLOAT_EQ(costImage().color.a, c.alpha);
    // Even with the disabled look the button keeps taking taps, because a tap on a good that is
    // too dear has to open AffordPanel.
    EXPECT_TRUE(world().find("Cost")->getComponent<kv::Button>()->interactable);
  }
}

// Before the first run has given the default goods, the default engine is free and not owned.
TEST_F(StoreScreenTest, AFreeGoodNotYetOwnedSaysFree) {
  openStore("engines");
  runFrames(30);
  EXPECT_EQ(store->obj.size(), 3u);
  EXPECT_EQ(textOf("Title"), "Proton Engine");
  EXPECT_EQ(textOf("Desc"), "1x Boost");
  EXPECT_EQ(textOf("CostText"), "Free");
  // The coin icon goes with "Free" as it does with a price, unlike "Select", "Selected" and
  // "Mission prize".
  EXPECT_TRUE(shown("CostCoin3d"));
  EXPECT_EQ(costImage().sprite, costLook().inactiveImage);
}

TEST_F(StoreScreenTest, ATooDearGoodOpensTheAffordPanelAndIsNotBought) {
  giveDefaults();
  openStore();
  showItem(1);
  EXPECT_EQ(textOf("CostText"), "500");
  // The balance is 0 against a price of 500, so the price stays readable while the sprite is the
  // disabled one.
  EXPECT_EQ(costImage().sprite, costLook().disabledImage);
  EXPECT_FALSE(shown("AffordPanel"));
  tapCost();
  EXPECT_TRUE(shown("AffordPanel"));
  EXPECT_FALSE(shown("BuyItemPanel"));
  EXPECT_EQ(balance(kBlackBeauty), 0);
  EXPECT_TRUE(equipped("a_default_spaceship"));
}

// However many coins the player has, a prize ship is not for sale until a mission's chest brings
// it; then it is chosen like any other owned ship.
TEST_F(StoreScreenTest, APrizeShipIsLockedUntilWonThenSelectable) {
  giveDefaults();
  giveCoins(10000);
  openStore();
  showItem(2);
  ASSERT_EQ(store->CurrentItem->getComponent<StoreMeta>()->ItemID.str(), "bb_chubby_rocket");
  tapCost();
  EXPECT_FALSE(shown("BuyItemPanel"));
  EXPECT_FALSE(shown("AffordPanel"));
  // Neither the refused tap here nor the later "Select" may cost anything, so the balance is
  // compared with the full 10000 both times.
  EXPECT_EQ(balance(kCoins), 10000);
  EXPECT_EQ(balance("bb_chubby_rocket"), 0);

  ASSERT_TRUE(inventory().Give("bb_chubby_rocket", 1).ok());
  // No frame runs between the gift and the check, so the test asks for the refresh itself.
  store->UpdateItemDetails();
  EXPECT_EQ(textOf("CostText"), "Select");
  tapCost();
  EXPECT_TRUE(equipped("bb_chubby_rocket"));
  EXPECT_EQ(balance(kCoins), 10000);
}

TEST_F(StoreScreenTest, ConfirmingABuyPaysOnceEquipsAndCloses) {
  giveDefaults();
  // Exactly the price: 500 coins against 500 must count as enough, and the buy leaves 0.
  giveCoins(500);
  openStore();
  showItem(1);
  tapCost();
  ASSERT_TRUE(shown("BuyItemPanel"));
  EXPECT_EQ(textOf("BuyText"), "Buy Starfighter Limited Edition for 500 coins?");

  // Two taps on the confirmation in one frame: the second finds the panel disarmed.
  auto* confirm = world().find("BuyItem")->getComponent<kv::Button>();
  // The button was looked up once, before the first click. That click hides the panel, so a second
  // lookup by name would find nothing.
  confirm->click();
  confirm->click();
  EXPECT_EQ(balance(kCoins), 0);
  EXPECT_EQ(balance(kBlackBeauty), 1);
  EXPECT_TRUE(equipped(kBlackBeauty));
  EXPECT_FALSE(equipped("a_default_spaceship"));
  EXPECT_FALSE(shown("BuyItemPanel"));
  // Inventory and panel are checked right after the clicks, as they change at once; the labels are
  // read only after these frames.
  runFrames(30);
  EXPECT_EQ(textOf("CostText"), "Selected");
  EXPECT_EQ(textOf("Balance"), "0");

  // Equipping an owned ship again is a tap on "Select".
  showItem(0);
  EXPECT_EQ(textOf("CostText"), "Select");
  tapCost();
  EXPECT_TRUE(equipped("a_default_spaceship"));
  EXPECT_FALSE(shown("BuyItemPanel"));
}

TEST_F(StoreScreenTest, SwipingAwayClosesTheBuyPanelWithoutBuying) {
  giveDefaults();
  giveCoins(500);
  openStore();
  showItem(1);
  tapCost();
  ASSERT_TRUE(shown("BuyItemPanel"));
  // A finger drags the carousel half a screen to the left: the next ship.
  kv::ScriptedInput& finger = engine->input().scripted();
  // The same finger, id 0, moves from 900 to 300 in steps of 100, one frame each, so the carousel
  // sees a drag of 600 and not a single jump.
  for (float x : {900.0f, 800.0f, 700.0f, 600.0f, 500.0f, 400.0f, 300.0f}) {
    finger.touch(0, {x, 400.0f});
    runFrames(1);
  }
  EXPECT_FALSE(shown("BuyItemPanel")) << "it closes as soon as another copy is on show";
  runFrames(30);  // held still: no flick when it lifts
  finger.lift(0);
  runFrames(30);
  EXPECT_EQ(currentIndex(), 2);
  EXPECT_FALSE(shown("BuyItemPanel"));
  // The full 500 coins show that closing the panel by a swipe is a refusal and not a confirmation.
  EXPECT_EQ(balance(kCoins), 500);
  EXPECT_EQ(balance(kBlackBeauty), 0);
}

// On a desktop the arrows swipe the carousel and leave the keyboard focus on the cost button,
// which Return taps.
TEST_F(StoreScreenTest, ArrowKeysSwipeAndReturnTapsTheCostButton) {
  giveDefaults();
  openStore();
  kv::ScriptedInput& keys = engine->input().scripted();
  // Each key is held for one frame. The 30 frames after its release let the carousel settle, so
  // Return meets the ship at index 1, which is too dear for a player without coins.
  for (kv::Key key : {kv::Key::Right, kv::Key::Return}) {
    keys.pressKey(key);
    runFrames(1);
    keys.releaseKey(key);
    runFrames(30);
  }
  EXPECT_EQ(currentIndex(), 1);
  EXPECT_TRUE(shown("AffordPanel")) << "Return tapped the cost button of the ship on show";
  EXPECT_EQ(balance(kBlackBeauty), 0);
}

TEST_F(StoreScreenTest, SwitchingTabsRemovesTheOldCopiesBeforeTheNewOnesShow) {
  openStore();
  std::vector<kv::SceneObject*> copies;
  world().findAllWithTag("SaleItem", copies);
  EXPECT_EQ(copies.size(), 16u);
  // A copy of the references, not of the objects: it outlives the list that TabScreen replaces and
  // shows below that each old ship is gone, as its reference then gives null.
  const std::vector<kv::Ref<kv::SceneObject>> ships = store->obj;

  store->TabScreen("engines");
  // Emptied before each search so that the count belongs to that search alone.
  copies.clear();
  world().findAllWithTag("SaleItem", copies);
  EXPECT_EQ(copies.size(), 3u) << "the ships are out of sight in the same frame";
  runFrames(1);
  for (const auto& ship : ships) EXPECT_EQ(ship.get(), nullptr);
  EXPECT_EQ(textOf("Title"), "Proton Engine");

  // Any other name is the spaceships.
  store->TabScreen("hats");
  runFrames(1);
  copies.clear();
  world().findAllWithTag("SaleItem", copies);
  EXPECT_EQ(copies.size(), 16u);
}

TEST_F(StoreScreenTest, WeaponExhibitsStandStillAndSilent) {
  openStore("primaryweapons");
  ASSERT_EQ(store->obj.size(), 12u);
  runFrames(400);  // longer than any shot lives in a run
  // A template that flew as it does in a run would leave z = 2, and one that ended its life would
  // leave a null reference. Both are checked for each of the 12 copies.
  for (const auto& copy : store->obj) {
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 2.0f) << copy->name().str();
  }
  openStore("secondaryweapons");
  runFrames(700);
  ASSERT_EQ(store->obj.size(), 3u);
  // For the secondary weapons only their survival over 700 frames is checked, not their position.
  for (const auto& copy : store->obj) EXPECT_NE(copy.get(), nullptr);
}

// Scratch templates: one tab with a single available good, and layers to keep or reset.
class StoreCarouselRulesTest : public test::GameFixture {
 protected:
  // The engine is not started here: a test writes its templates first and then calls open, which
  // starts it. The scene holds just the carousel and the buy handler, with no labels or cost
  // button.
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    writeAsset("scenes/Equip.json",
               R"({ "objects": [ { "name": "EventSystem", "components": [
                    { "type": "SwipeStoreItem" }, { "type": "BuyItemHandler" } ] } ] })");
  }

  // Gives the good one child on the next layer, 9 for a good on 8, and leaves it inactive, so a
  // test can tell whether a change of layers reaches hidden children too.
  void writeGood(const std::string& folder, const std::string& id, bool available, int layer) {
    writeAsset(folder + "/" + id + ".json",
               R"({ "name": ")" + id + R"(", "layer": )" + std::to_string(layer) +
                   R"(, "components": [ { "type": "StoreMeta", "ItemID": ")" + id +
                   R"(", "isAvailable": )" + (available ? "true" : "false") +
                   R"( } ], "children": [ { "name": "Part", "active": false, "layer": )" +
                   std::to_string(layer + 1) + " } ] }");
  }

  // Uses EXPECT for the load because ASSERT needs a function that returns void. The templates must
  // be written before this call.
  SwipeStoreItem& open() {
    startEngine(assets.path());
    EXPECT_TRUE(world().loadSceneNow("Equip"));
    runFrames(2);
    return *world().find("EventSystem")->getComponent<SwipeStoreItem>();
  }
};

TEST_F(StoreCarouselRulesTest, ALoneAvailableGoodStandsFixed) {
  writeGood("EngineUpgrades", "aa_default_engine", false, 0);
  writeGood("EngineUpgrades", "bb_fire_engine", true, 0);
  writeGood("EngineUpgrades", "cc_nitro_engine", false, 0);
  RetryHandler::activateTabName = "engines";
  SwipeStoreItem& store = open();
  // Three templates lie in the folder, but the two marked unavailable get no copy.
  ASSERT_EQ(store.obj.size(), 1u);
  engine->input().scripted().touch(0, {900.0f, 360.0f});
  runFrames(2);
  // A drag of 700 to the left, which would change the ship in a longer carousel, must leave the
  // lone copy where it stands.
  engine->input().scripted().touch(0, {200.0f, 360.0f});
  runFrames(2);
  EXPECT_EQ(store.CurrentItem, store.obj.front());
  const kv::Vec3 at = store.obj.front()->transform().localPosition();
  EXPECT_EQ(at, kv::Vec3(0.5f, 0.5f, 2.0f));
}

TEST_F(StoreCarouselRulesTest, OnlyPrimaryWeaponsKeepTheirTemplateLayers) {
  writeGood("PrimaryWeapons", "aa_default_bullet_level_0", true, 8);
  writeGood("Spaceships", "a_default_spaceship", true, 8);
  writeGood("EngineUpgrades", "aa_default_engine", true, 8);
  writeGood("SecondaryWeapons", "aa_homing_missles_level_0", true, 8);
  SwipeStoreItem& store = open();
  struct Case {
    const char* tab;
    int rootLayer;
    int childLayer;
  };
  // Both numbers start as 8 and 9 in each template. Primary weapons keep them, while the other
  // three tabs set root and hidden child alike to 0.
  for (const Case& c : {Case{"primaryweapons", 8, 9}, Case{"spaceships", 0, 0},
                        Case{"engines", 0, 0}, Case{"secondaryweapons", 0, 0}}) {
    store.TabScreen(c.tab);
    ASSERT_EQ(store.obj.size(), 1u) << c.tab;
    kv::SceneObject& copy = *store.obj.front();
    EXPECT_EQ(copy.layer(), c.rootLayer) << c.tab;
    EXPECT_EQ(copy.transform().find("Part")->object().layer(), c.childLayer) << c.tab;
    EXPECT_EQ(copy.tag(), kv::Name("SaleItem"));
  }
  // The copies above carry the tag "SaleItem". Reading the template again shows that the tag went
  // onto the copy and not onto the object that later copies are made from.
  EXPECT_EQ(engine->resources().loadTemplate("Spaceships/a_default_spaceship")->tag(),
            kv::Name("Untagged"))
      << "the shared template keeps its tag";
}

}  // namespace
}  // namespace game
