#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/InventoryCatalogue.h"
#include "engine/services/InventoryResult.h"

namespace kv {

class Database;

// The virtual-goods inventory: a balance per item id and the equipped good of each category,
// kept in the player's database (tables inventory_balances, inventory_equipped,
// inventory_meta). Each change is one transaction, so a purchase takes the coins and gives the
// good together or not at all, and a failed operation leaves everything as it was. A fresh
// database is the first launch: every balance 0, nothing equipped.
//
// Balance changes are reported to listeners after they are committed (with the transaction
// around them, when one is in progress). The database must outlive the backend.
class InventoryBackend {
 public:
  using BalanceListener =
      std::function<void(const InventoryItem& item, std::int64_t balance, std::int64_t added)>;

  InventoryBackend(Database& database, InventoryCatalogue catalogue);

  const InventoryCatalogue& catalogue() const { return catalogue_; }
  const InventoryItem* find(std::string_view itemId) const;

  // 0 for an item never given.
  InventoryResult<std::int64_t> balanceOf(std::string_view itemId) const;
  // Currencies and single-use goods gain the amount; an equippable good becomes owned (1)
  // whatever the amount.
  InventoryResult<> give(std::string_view itemId, std::int64_t amount);
  // Takes the price from the price currency and gives one unit of the good. An equippable good
  // already owned is left alone and costs nothing.
  InventoryResult<> buy(std::string_view itemId);
  InventoryResult<bool> canAfford(std::string_view itemId) const;
  // Marks an owned equippable good as its category's one equipped good.
  InventoryResult<> equip(std::string_view itemId);
  // Gives an equippable good (owned, 1) and equips it in one transaction: a session that ends
  // on the way leaves neither done.
  InventoryResult<> giveAndEquip(std::string_view itemId);
  InventoryResult<bool> isEquipped(std::string_view itemId) const;
  InventoryResult<const InventoryItem*> equippedIn(std::string_view category) const;

  void addBalanceListener(BalanceListener listener);

 private:
  struct BalanceChange {
    const InventoryItem* item;
    std::int64_t balance;
    std::int64_t added;
  };

  void indexCatalogue();
  void recordCatalogueVersion();
  InventoryResult<const InventoryItem*> findGood(std::string_view itemId) const;
  InventoryResult<const InventoryItem*> findEquippable(std::string_view itemId) const;
  // Inside an open transaction: makes `item` its category's equipped good.
  void writeEquipped(const InventoryItem& item);
  InventoryFailure storageFailure(const std::string& action, const std::exception& error) const;
  void notifyOnCommit(std::span<const BalanceChange> changes);

  Database& database_;
  InventoryCatalogue catalogue_;
  std::map<std::string, const InventoryItem*, std::less<>> itemsById_;
  std::vector<BalanceListener> listeners_;
};

}  // namespace kv
