/*
 * Puts the game's own item records in front of the engine's inventory. The constructor builds a
 * catalogue from KavorelStoreAssets, most operations go straight to the backend, and the equipped
 * item comes back as an engine item that is turned into a StoreItem by its id. instance() ties one
 * inventory to the current player data and replaces it when that changes. Listeners for start-up
 * are kept here, while balance listeners are wrapped and handed to the backend.
 */
#include "game/store/GoodsInventory.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerData.h"
#include "game/store/KavorelStoreAssets.h"

namespace game {
namespace {

using kv::InventoryError;
using kv::InventoryFailure;
using kv::InventoryResult;

// GiveDefaultGoods() handles them in this order and stops at the first failure.
constexpr std::array kDefaultGoods = {
    &KavorelStoreAssets::DEFAULT_SPACESHIP, &KavorelStoreAssets::DEFAULT_BULLET,
    &KavorelStoreAssets::HOMING_MISSLE, &KavorelStoreAssets::DEFAULT_ENGINE};

kv::InventoryItem inventoryItem(const StoreItem& record) {
  return {std::string(record.itemId), record.kind, record.price, std::string(record.category)};
}

// The game's inventory and the player data whose database it is on.
struct GameInventory {
  // Not owned, and used here only to compare addresses.
  kv::PlayerData* playerData = nullptr;
  std::unique_ptr<GoodsInventory> inventory;
};

// The holder is made on the first call, so it does not depend on the order in which statics of
// other files are set up.
GameInventory& gameInventory() {
  static GameInventory held;
  return held;
}

kv::InventoryCatalogue inventoryCatalogue() {
  kv::InventoryCatalogue catalogue;
  catalogue.version = KavorelStoreAssets::GetVersion();
  catalogue.priceCurrency = std::string(KavorelStoreAssets::COIN_CURRENCY.itemId);
  for (const StoreItem* currency : KavorelStoreAssets::GetCurrencies()) {
    catalogue.items.push_back(inventoryItem(*currency));
  }
  for (const StoreItem* good : KavorelStoreAssets::GetGoods()) {
    catalogue.items.push_back(inventoryItem(*good));
  }
  return catalogue;
}

}  // namespace

GoodsInventory::GoodsInventory(kv::Database& database) : backend_(database, inventoryCatalogue()) {}

void GoodsInventory::releaseInstance() {
  GameInventory& held = gameInventory();
  held.inventory.reset();
  held.playerData = nullptr;
}

GoodsInventory& GoodsInventory::instance() {
  GameInventory& held = gameInventory();
  kv::PlayerData& playerData = kv::PlayerData::current();
  // A change of player data means a different database, so the inventory is rebuilt even though
  // one is already held.
  if (!held.inventory || held.playerData != &playerData) {
    held.inventory = std::make_unique<GoodsInventory>(playerData.database());
    held.playerData = &playerData;
    // The inventory must not outlive the database it reads.
    playerData.addClosingListener([closing = &playerData] {
      if (gameInventory().playerData == closing) releaseInstance();
    });
  }
  return *held.inventory;
}

void GoodsInventory::Initialize() {
  if (initialized_) return;
  // Set before the listeners run, so one that asks IsInitialized() gets true and one that calls
  // Initialize() returns at once.
  initialized_ = true;
  // By index and by copy: a listener may add another while it is told.
  for (std::size_t i = 0; i < initializedListeners_.size(); ++i) {
    // The size is read again on each pass, so a listener added during the report is told in the
    // same round. The copy stays valid if that addition makes the vector move its elements.
    const InitializedListener listener = initializedListeners_[i];
    listener();
  }
}

void GoodsInventory::AddInitializedListener(InitializedListener listener) {
  initializedListeners_.push_back(std::move(listener));
}

InventoryResult<std::int64_t> GoodsInventory::BalanceOf(std::string_view itemId) const {
  return backend_.balanceOf(itemId);
}

InventoryResult<> GoodsInventory::Give(std::string_view itemId, std::int64_t amount) {
  return backend_.give(itemId, amount);
}

InventoryResult<> GoodsInventory::BuyWithCoins(std::string_view itemId) {
  return backend_.buy(itemId);
}

InventoryResult<bool> GoodsInventory::CanAffordItem(std::string_view itemId) const {
  return backend_.canAfford(itemId);
}

InventoryResult<> GoodsInventory::Equip(std::string_view itemId) {
  return backend_.equip(itemId);
}

InventoryResult<bool> GoodsInventory::IsEquipped(std::string_view itemId) const {
  return backend_.isEquipped(itemId);
}

// Can fail in two ways: the backend's own failure is passed on, and an equipped id without a
// record in the assets gives NotFound from FindItem().
InventoryResult<const StoreItem*> GoodsInventory::EquippedInCategory(
    std::string_view categoryName) const {
  const InventoryResult<const kv::InventoryItem*> equipped = backend_.equippedIn(categoryName);
  if (!equipped) return equipped.failure();
  return FindItem(equipped.value()->id);
}

InventoryResult<const StoreItem*> GoodsInventory::FindItem(std::string_view itemId) const {
  // The result points at the catalogue's record, which the caller does not own.
  if (const StoreItem* record = KavorelStoreAssets::Find(itemId)) return record;
  return InventoryFailure{InventoryError::NotFound,
                          "No item \"" + std::string(itemId) + "\" in the catalogue"};
}

InventoryResult<GoodsInventory::CurrencyBalance> GoodsInventory::CurrencyAt(int index) const {
  const std::vector<const StoreItem*> currencies = KavorelStoreAssets::GetCurrencies();
  // The sign is tested before the cast to an unsigned type. With three currencies, indexes 0 to 2
  // pass, while -1 and 3 give NotFound.
  if (index < 0 || static_cast<std::size_t>(index) >= currencies.size()) {
    return InventoryFailure{InventoryError::NotFound,
                            "No currency at index " + std::to_string(index)};
  }
  const StoreItem* currency = currencies[static_cast<std::size_t>(index)];
  const InventoryResult<std::int64_t> balance = BalanceOf(currency->itemId);
  if (!balance) return balance.failure();
  return CurrencyBalance{currency, balance.value()};
}

// For each good, a balance of 1 with something equipped in its category is skipped, a balance of 1
// with nothing equipped is equipped, and a balance of 0 is given and equipped. Goods finished
// before a failure keep their state, and a later call passes over them.
InventoryResult<> GoodsInventory::GiveDefaultGoods() {
  for (const StoreItem* good : kDefaultGoods) {
    const InventoryResult<std::int64_t> balance = BalanceOf(good->itemId);
    if (!balance) return balance.failure();
    const InventoryResult<const StoreItem*> equipped = EquippedInCategory(good->category);
    // Only a storage failure ends the walk here; other errors count as nothing being equipped in
    // the category.
    if (!equipped && equipped.error() == InventoryError::StorageFailed) return equipped.failure();
    if (balance.value() != 0 && equipped.ok()) continue;

    // Given and equipped in one step, so that no ending in between leaves it owned but off.
    InventoryResult<> done =
        balance.value() == 0 ? backend_.giveAndEquip(good->itemId) : Equip(good->itemId);
    if (!done) return done;
  }
  return {};
}

void GoodsInventory::AddGoodBalanceListener(GoodBalanceListener listener) {
  // The listener is moved into the wrapper, which the backend then holds.
  backend_.addBalanceListener([listener = std::move(listener)](const kv::InventoryItem& item,
                                                               std::int64_t balance,
                                                               std::int64_t added) {
    const StoreItem* record = KavorelStoreAssets::Find(item.id);
    // Changes to currencies, and to ids without a record, are dropped here. The null test has to
    // come before IsGood().
    if (record && record->IsGood()) listener(*record, balance, added);
  });
}

// The unused last parameter keeps the signature of GoodBalanceListener, so the function can be
// passed directly to AddGoodBalanceListener().
void GoodsInventory::LogGoodBalance(const StoreItem& good, std::int64_t balance,
                                    std::int64_t /*added*/) {
  kv::log::debug(std::string(good.itemId) + " now has a balance of " + std::to_string(balance));
}

}  // namespace game
