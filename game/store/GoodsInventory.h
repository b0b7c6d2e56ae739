#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/services/InventoryBackend.h"
#include "engine/services/InventoryResult.h"
#include "game/store/StoreItem.h"

namespace kv {
class Database;
}

namespace game {

// The player's currencies and goods: the operations the run, the store screen and the reward
// screens use, over the engine's inventory with the catalogue of KavorelStoreAssets. Every
// failure (an id the catalogue lacks, equipping a good not owned, buying without enough coins)
// is a result the caller must look at, and it changes nothing. State lives in the player's
// database, which must outlive the inventory.
//
// The game reaches the one inventory of the process through instance().
class GoodsInventory {
 public:
  using GoodBalanceListener =
      std::function<void(const StoreItem& good, std::int64_t balance, std::int64_t added)>;
  using InitializedListener = std::function<void()>;

  struct CurrencyBalance {
    const StoreItem* currency;
    std::int64_t balance;
  };

  explicit GoodsInventory(kv::Database& database);

  // The game's inventory, on the database of the current kv::PlayerData, made on first use.
  // It is let go when that player data closes or the game state is reset (listeners with it);
  // balances and equipped goods stay in the database for the next one.
  static GoodsInventory& instance();
  // Lets go of that inventory now (a fresh process has none); the next instance() makes another.
  static void releaseInstance();

  // Start-up opens the inventory for the game: the first call reports to the initialised
  // listeners that balances can be read; later calls do nothing. Balances kept from earlier
  // sessions stay as they are.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  // A listener added after the report is not told: look at IsInitialized() first.
  void AddInitializedListener(InitializedListener listener);

  // 0 for an item never given; 0 or 1 for an equippable good.
  kv::InventoryResult<std::int64_t> BalanceOf(std::string_view itemId) const;
  // A currency or single-use good gains the amount; an equippable good becomes owned whatever
  // the amount, and an owned one stays at 1.
  kv::InventoryResult<> Give(std::string_view itemId, std::int64_t amount);
  // Nothing happens for an equippable good already owned. Otherwise takes the price from the
  // coins and gives one unit, or fails with NotEnoughCoins. Buying does not equip.
  kv::InventoryResult<> BuyWithCoins(std::string_view itemId);
  kv::InventoryResult<bool> CanAffordItem(std::string_view itemId) const;
  // The good must be owned (NotOwned otherwise); every other good of its category is unequipped.
  kv::InventoryResult<> Equip(std::string_view itemId);
  kv::InventoryResult<bool> IsEquipped(std::string_view itemId) const;
  kv::InventoryResult<const StoreItem*> EquippedInCategory(std::string_view categoryName) const;
  kv::InventoryResult<const StoreItem*> FindItem(std::string_view itemId) const;
  // The currency at its catalogue index (0 coins, 1 lifetime kills, 2 lifetime distance).
  kv::InventoryResult<CurrencyBalance> CurrencyAt(int index) const;

  // Run before a run builds the ship: gives each default good (spaceship, bullet, homing
  // missile, engine) the player lacks and equips it in the same transaction, so every category
  // the run reads has an equipped good. Also equips a default good that is owned while its
  // category has nothing equipped (what older versions, which gave and equipped in two steps,
  // could leave behind); a player's own choice is never replaced.
  kv::InventoryResult<> GiveDefaultGoods();

  // Reports every change of a good's balance (not of a currency's) after it is saved.
  void AddGoodBalanceListener(GoodBalanceListener listener);
  // The game's listener: the debug line "<item id> now has a balance of <balance>".
  static void LogGoodBalance(const StoreItem& good, std::int64_t balance, std::int64_t added);

 private:
  kv::InventoryBackend backend_;
  std::vector<InitializedListener> initializedListeners_;
  bool initialized_ = false;
};

}  // namespace game
