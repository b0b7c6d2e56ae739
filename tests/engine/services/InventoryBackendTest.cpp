/*
 * Runs the inventory backend on a database file in a scratch folder and checks giving, buying,
 * equipping and reopening. The fixture joins one Database with one InventoryBackend built on a
 * small catalogue, and a balance listener collects what the backend reports in changes. Tests can
 * so compare the stored balances with the reports, and those that care only about the step under
 * test clear changes after their opening gifts. A refusal is checked twice: by its error and by
 * the balances, reports or equipped goods that stayed as they were.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/InventoryBackend.h"
#include "engine/storage/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

using Kind = InventoryItemKind;

// Gold is the price currency, while kills is a currency that pays for nothing here. Hulls holds
// three goods so that one can replace another, and Guns holds one so that a test can see it left
// alone.
InventoryCatalogue testCatalogue() {
  InventoryCatalogue catalogue;
  catalogue.version = 3;
  catalogue.priceCurrency = "gold";
  catalogue.items = {
      {"gold", Kind::Currency, 0, ""},
      {"kills", Kind::Currency, 0, ""},
      {"bomb", Kind::SingleUseGood, 40, "Extras"},
      {"sloop", Kind::EquippableGood, 0, "Hulls"},
      {"frigate", Kind::EquippableGood, 100, "Hulls"},
      {"cruiser", Kind::EquippableGood, 250, "Hulls"},
      {"cannon", Kind::EquippableGood, 0, "Guns"},
  };
  return catalogue;
}

// One report from the listener: balance is the amount after the change and added the signed
// difference, so spending all of 100 gold gives {"gold", 0, -100}. The defaulted comparison lets a
// test check a whole list of reports at once, order included.
struct Change {
  std::string itemId;
  std::int64_t balance;
  std::int64_t added;
  bool operator==(const Change&) const = default;
};

class InventoryBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }

  // A new session on the same files.
  void reopen() {
    // The backend was built on *database, so it has to go before the assignment below destroys
    // that object.
    backend.reset();
    database = std::make_unique<Database>(Database::open(folder / "player.sqlite3"));
    backend = std::make_unique<InventoryBackend>(*database, testCatalogue());
    // A listener belongs to the backend it was added to, so each new session needs its own.
    // Reports from before a reopen stay in changes.
    backend->addBalanceListener(
        [this](const InventoryItem& item, std::int64_t balance, std::int64_t added) {
          changes.push_back({item.id, balance, added});
        });
  }

  // Takes ids from the catalogue only, because the result is unwrapped without a look at ok().
  std::int64_t balance(const std::string& itemId) const {
    return backend->balanceOf(itemId).value();
  }

  // A failed ASSERT leaves only this helper, not the calling test, so the item id in the message
  // tells which gift was refused.
  void giveOrFail(const std::string& itemId, std::int64_t amount) {
    ASSERT_TRUE(backend->give(itemId, amount).ok()) << itemId;
  }

  // Members are destroyed in reverse order: the backend goes before the database it uses, and both
  // go before the folder that holds the file.
  test::ScratchDirectory folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<InventoryBackend> backend;
  std::vector<Change> changes;
};

// An item that was never given has balance 0, not an error, whereas a category without an equipped
// good answers NotFound. Goods priced 0 are not owned from the start either.
TEST_F(InventoryBackendTest, FreshDatabaseIsTheFirstLaunch) {
  for (const InventoryItem& item : testCatalogue().items) EXPECT_EQ(balance(item.id), 0) << item.id;
  for (const char* category : {"Hulls", "Guns"}) {
    const InventoryResult<const InventoryItem*> equipped = backend->equippedIn(category);
    ASSERT_FALSE(equipped.ok());
    EXPECT_EQ(equipped.error(), InventoryError::NotFound);
  }
  EXPECT_FALSE(backend->isEquipped("sloop").value());
}

TEST_F(InventoryBackendTest, GiveFollowsTheKindOfItem) {
  giveOrFail("gold", 30);
  giveOrFail("gold", 12);
  giveOrFail("bomb", 2);
  giveOrFail("bomb", 1);
  // The amount counts for currencies and single-use goods (30 + 12 = 42 gold, 2 + 1 = 3 bombs) but
  // not for equippable ones: 5 frigates make a balance of 1, and so does a gift of 0 cannons.
  giveOrFail("frigate", 5);
  giveOrFail("frigate", 1);
  giveOrFail("cannon", 0);
  EXPECT_EQ(balance("gold"), 42);
  EXPECT_EQ(balance("bomb"), 3);
  EXPECT_EQ(balance("frigate"), 1);
  EXPECT_EQ(balance("cannon"), 1);
  // Giving an owned equippable good again changes nothing, so nothing is reported.
  const std::vector<Change> expected = {{"gold", 30, 30}, {"gold", 42, 12},  {"bomb", 2, 2},
                                        {"bomb", 3, 1},   {"frigate", 1, 1}, {"cannon", 1, 1}};
  EXPECT_EQ(changes, expected);
}

TEST_F(InventoryBackendTest, RefusedGiftsChangeNothing) {
  // One below the largest balance: adding 1 would still fit, so the gift of 2 is the smallest that
  // overflows, and it must be refused rather than wrap or stop at the limit.
  giveOrFail("gold", std::numeric_limits<std::int64_t>::max() - 1);
  changes.clear();
  struct Refusal {
    const char* itemId;
    std::int64_t amount;
    InventoryError error;
  };
  for (const Refusal& refusal : {Refusal{"gold", 2, InventoryError::InvalidAmount},
                                 Refusal{"kills", -1, InventoryError::InvalidAmount},
                                 Refusal{"ghost", 1, InventoryError::NotFound}}) {
    const InventoryResult<> result = backend->give(refusal.itemId, refusal.amount);
    // Stops here if a gift was accepted, since error() has a meaning only for a refused one.
    ASSERT_FALSE(result.ok()) << refusal.itemId;
    EXPECT_EQ(result.error(), refusal.error) << refusal.itemId;
  }
  EXPECT_EQ(balance("gold"), std::numeric_limits<std::int64_t>::max() - 1);
  EXPECT_EQ(balance("kills"), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(InventoryBackendTest, BuyingWithExactlyEnoughTakesEveryCoin) {
  giveOrFail("gold", 100);
  changes.clear();
  ASSERT_TRUE(backend->buy("frigate").ok());
  EXPECT_EQ(balance("gold"), 0);
  EXPECT_EQ(balance("frigate"), 1);
  // Buying gives ownership only; equipping is a separate step.
  EXPECT_FALSE(backend->isEquipped("frigate").value());
  // The payment is reported before the good, and the list comparison holds the backend to that
  // order.
  const std::vector<Change> expected = {{"gold", 0, -100}, {"frigate", 1, 1}};
  EXPECT_EQ(changes, expected);
}

TEST_F(InventoryBackendTest, OneCoinShortChangesNothing) {
  // The frigate costs 100, so this is the closest balance that must fail. canAfford and buy have
  // to agree on it.
  giveOrFail("gold", 99);
  changes.clear();
  EXPECT_FALSE(backend->canAfford("frigate").value());
  const InventoryResult<> result = backend->buy("frigate");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), InventoryError::NotEnoughCoins);
  EXPECT_EQ(balance("gold"), 99);
  EXPECT_EQ(balance("frigate"), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(InventoryBackendTest, OwnedEquippableIsNotSoldTwiceButSingleUseGoodsAre) {
  giveOrFail("gold", 1000);
  ASSERT_TRUE(backend->buy("cruiser").ok());
  // Buying an owned equippable good again succeeds but takes nothing. The cruiser is paid once and
  // the bomb twice, which leaves 1000 - 250 - 80 = 670 gold.
  ASSERT_TRUE(backend->buy("cruiser").ok());
  ASSERT_TRUE(backend->buy("bomb").ok());
  ASSERT_TRUE(backend->buy("bomb").ok());
  EXPECT_EQ(balance("cruiser"), 1);
  EXPECT_EQ(balance("bomb"), 2);
  EXPECT_EQ(balance("gold"), 1000 - 250 - 2 * 40);
}

// A known currency gives WrongKind and an unknown id NotFound, and canAfford refuses in the same
// way as buy instead of answering false.
TEST_F(InventoryBackendTest, CurrenciesAreNotForSale) {
  EXPECT_EQ(backend->buy("kills").error(), InventoryError::WrongKind);
  EXPECT_EQ(backend->canAfford("gold").error(), InventoryError::WrongKind);
  EXPECT_EQ(backend->buy("ghost").error(), InventoryError::NotFound);
  EXPECT_EQ(backend->canAfford("ghost").error(), InventoryError::NotFound);
}

// If the second half of a purchase cannot be written, the first half must not stay.
TEST_F(InventoryBackendTest, PurchaseThatFailsHalfwayChangesNothing) {
  giveOrFail("gold", 500);
  changes.clear();
  // The trigger refuses only the cruiser's new balance row, so the gold row can still be written
  // first. The 500 gold is then intact only if both writes share one transaction, and the empty
  // changes show that no report went out before the commit.
  database->execute(
      "CREATE TRIGGER refuse_cruiser BEFORE INSERT ON inventory_balances"
      " WHEN NEW.item_id = 'cruiser' BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");

  test::LogCapture log;
  const InventoryResult<> result = backend->buy("cruiser");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), InventoryError::StorageFailed);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(balance("gold"), 500);
  EXPECT_EQ(balance("cruiser"), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(InventoryBackendTest, EquippingReplacesTheCategorysGoodOnly) {
  for (const char* good : {"sloop", "frigate", "cannon"}) giveOrFail(good, 1);
  ASSERT_TRUE(backend->equip("sloop").ok());
  // The cannon is equipped between the two hulls, so that a replacement which cleared more than
  // its own category would show up in Guns.
  ASSERT_TRUE(backend->equip("cannon").ok());
  ASSERT_TRUE(backend->equip("frigate").ok());

  EXPECT_FALSE(backend->isEquipped("sloop").value());
  EXPECT_TRUE(backend->isEquipped("frigate").value());
  EXPECT_EQ(backend->equippedIn("Hulls").value()->id, "frigate");
  EXPECT_EQ(backend->equippedIn("Guns").value()->id, "cannon");
}

TEST_F(InventoryBackendTest, EquipRefusalsKeepWhatWasEquipped) {
  giveOrFail("sloop", 1);
  giveOrFail("bomb", 1);
  ASSERT_TRUE(backend->equip("sloop").ok());
  EXPECT_EQ(backend->equip("cruiser").error(), InventoryError::NotOwned);
  // The bomb is owned, so the refusal comes from its kind and not from a missing balance. Asking
  // isEquipped about it below is still a valid question with the answer false, while an unknown id
  // is an error.
  EXPECT_EQ(backend->equip("bomb").error(), InventoryError::WrongKind);
  EXPECT_EQ(backend->equip("gold").error(), InventoryError::WrongKind);
  EXPECT_EQ(backend->equip("ghost").error(), InventoryError::NotFound);
  EXPECT_EQ(backend->isEquipped("ghost").error(), InventoryError::NotFound);
  EXPECT_FALSE(backend->isEquipped("bomb").value());
  EXPECT_EQ(backend->equippedIn("Hulls").value()->id, "sloop");
}

TEST_F(InventoryBackendTest, StateSurvivesANewSession) {
  giveOrFail("gold", 260);
  giveOrFail("kills", 17);
  ASSERT_TRUE(backend->buy("cruiser").ok());
  ASSERT_TRUE(backend->equip("cruiser").ok());
  reopen();
  // 260 gold less the cruiser's 250 leaves 10, so the reopened session must see the payment as
  // well as the gift.
  EXPECT_EQ(balance("gold"), 10);
  EXPECT_EQ(balance("kills"), 17);
  EXPECT_EQ(balance("cruiser"), 1);
  EXPECT_EQ(backend->equippedIn("Hulls").value()->id, "cruiser");
}

TEST_F(InventoryBackendTest, EquippedGoodDroppedFromTheCatalogueReadsAsNothingEquipped) {
  giveOrFail("frigate", 1);
  ASSERT_TRUE(backend->equip("frigate").ok());
  // Ends the first backend but keeps the database open, so the next one finds the frigate still
  // stored as equipped.
  backend.reset();
  InventoryCatalogue smaller = testCatalogue();
  std::erase_if(smaller.items, [](const InventoryItem& item) { return item.id == "frigate"; });
  // equippedIn answers with a pointer to a catalogue item, and the stored frigate no longer has
  // one to point to. The answer must be NotFound, the same as for an empty category.
  InventoryBackend later(*database, smaller);
  const InventoryResult<const InventoryItem*> equipped = later.equippedIn("Hulls");
  ASSERT_FALSE(equipped.ok());
  EXPECT_EQ(equipped.error(), InventoryError::NotFound);
}

}  // namespace
}  // namespace kv
