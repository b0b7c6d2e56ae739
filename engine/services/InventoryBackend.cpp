/*
 * Keeps item balances and equipped goods in the database, checked against a catalogue held in
 * memory. The constructor indexes the catalogue and records its version. After that, each change
 * looks its item up, reads and writes inside one transaction, and has balance changes reported to
 * the listeners after the commit. A DatabaseError met on the way is logged and returned as a
 * StorageFailed result, so callers test the result instead of catching. The tables must already
 * exist, and the database must outlive this object, which keeps a reference to it.
 */
#include "engine/services/InventoryBackend.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/InQuotes.h"
#include "engine/storage/Transaction.h"

namespace kv {
namespace {

InventoryFailure notFound(std::string_view itemId) {
  return {InventoryError::NotFound, "No item " + inQuotes(itemId) + " in the catalogue"};
}

// An item without a row has a balance of 0, so nothing needs to be set up before the first gift or
// purchase.
std::int64_t readBalance(Database& database, std::string_view itemId) {
  Statement query = database.prepare("SELECT balance FROM inventory_balances WHERE item_id = ?1");
  query.bindText(1, itemId);
  return query.step() ? query.columnInt(0) : 0;
}

// Stores the new total, not a difference. Callers work it out from a balance read in the same
// transaction, so no other change can slip in between.
void writeBalance(Database& database, std::string_view itemId, std::int64_t balance) {
  Statement upsert = database.prepare(
      "INSERT INTO inventory_balances (item_id, balance) VALUES (?1, ?2)"
      " ON CONFLICT (item_id) DO UPDATE SET balance = excluded.balance");
  upsert.bindText(1, itemId).bindInt(2, balance);
  upsert.run();
}

// The balance after adding one unit (or `amount`) of the item, by its kind; false on overflow.
bool balanceAfterAdding(const InventoryItem& item, std::int64_t balance, std::int64_t amount,
                        std::int64_t& next) {
  // An equippable good is either owned or not, so whatever the amount, the balance becomes 1.
  // Other kinds add up: 7 and 5 make 12.
  if (item.kind == InventoryItemKind::EquippableGood) {
    next = 1;
    return true;
  }
  return !__builtin_add_overflow(balance, amount, &next);
}

InventoryFailure overflow(const InventoryItem& item) {
  return {InventoryError::InvalidAmount, "The balance of " + inQuotes(item.id) + " would overflow"};
}

}  // namespace

InventoryBackend::InventoryBackend(Database& database, InventoryCatalogue catalogue)
    : database_(database), catalogue_(std::move(catalogue)) {
  // The index points into catalogue_.items, so it is built after the catalogue has moved into its
  // member, and that list must not change afterwards.
  indexCatalogue();
  recordCatalogueVersion();
}

// The catalogue comes from the game's code, so a mistake in it is a bug worth a loud line.
void InventoryBackend::indexCatalogue() {
  for (const InventoryItem& item : catalogue_.items) {
    if (!itemsById_.emplace(item.id, &item).second) {
      log::error("Inventory catalogue lists " + inQuotes(item.id) + " twice; using the first");
    }
    // The category is the key of the equipped table, so goods without one would all compete for
    // the same row.
    if (item.kind == InventoryItemKind::EquippableGood && item.category.empty()) {
      log::error("Inventory catalogue gives the equippable " + inQuotes(item.id) + " no category");
    }
  }
  // Checked after the loop because find() needs the finished index. A bad currency does not stop
  // construction; if the catalogue lacks it altogether, buy() answers NotFound.
  const InventoryItem* currency = find(catalogue_.priceCurrency);
  if (!currency || currency->kind != InventoryItemKind::Currency) {
    log::error("Inventory catalogue prices its goods in " + inQuotes(catalogue_.priceCurrency) +
               ", which is not one of its currencies");
  }
}

// Recorded for whoever one day has to migrate balances between catalogue versions; written
// only when it changes, so that a database that cannot be written is still read in peace.
void InventoryBackend::recordCatalogueVersion() {
  try {
    Statement query =
        database_.prepare("SELECT value FROM inventory_meta WHERE key = 'catalogue_version'");
    // The type is checked too, so a value stored as anything but an integer counts as a mismatch
    // and is replaced.
    if (query.step() && query.columnType(0) == Statement::ColumnType::Integer &&
        query.columnInt(0) == catalogue_.version) {
      return;
    }
    Transaction transaction(database_);
    Statement upsert = database_.prepare(
        "INSERT INTO inventory_meta (key, value) VALUES ('catalogue_version', ?1)"
        " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    upsert.bindInt(1, catalogue_.version);
    upsert.run();
    transaction.commit();
  } catch (const DatabaseError& error) {
    log::error(std::string("Inventory cannot record its catalogue version: ") + error.what());
  }
}

// The pointer aims into the catalogue and stays good as long as this object does; null means the
// id is unknown.
const InventoryItem* InventoryBackend::find(std::string_view itemId) const {
  const auto found = itemsById_.find(itemId);
  return found == itemsById_.end() ? nullptr : found->second;
}

InventoryResult<const InventoryItem*> InventoryBackend::findGood(std::string_view itemId) const {
  const InventoryItem* item = find(itemId);
  if (!item) return notFound(itemId);
  if (item->kind == InventoryItemKind::Currency) {
    return InventoryFailure{InventoryError::WrongKind,
                            inQuotes(itemId) + " is a currency, not a good"};
  }
  return item;
}

InventoryFailure InventoryBackend::storageFailure(const std::string& action,
                                                  const std::exception& error) const {
  const std::string message = "Inventory cannot " + action + ": " + error.what();
  log::error(message);
  return {InventoryError::StorageFailed, message};
}

// The id is checked first because a missing row reads as 0, which would make an unknown item look
// like one the player has none of.
InventoryResult<std::int64_t> InventoryBackend::balanceOf(std::string_view itemId) const {
  if (!find(itemId)) return notFound(itemId);
  try {
    return readBalance(database_, itemId);
  } catch (const DatabaseError& error) {
    return storageFailure("read the balance of " + inQuotes(itemId), error);
  }
}

InventoryResult<> InventoryBackend::give(std::string_view itemId, std::int64_t amount) {
  const InventoryItem* item = find(itemId);
  if (!item) return notFound(itemId);
  if (amount < 0) {
    return InventoryFailure{InventoryError::InvalidAmount,
                            "Cannot give " + std::to_string(amount) + " of " + inQuotes(itemId)};
  }
  BalanceChange change{item, 0, 0};
  try {
    Transaction transaction(database_);
    const std::int64_t balance = readBalance(database_, itemId);
    if (!balanceAfterAdding(*item, balance, amount, change.balance)) return overflow(*item);
    // Reports what really changed, not the amount asked for. Giving 5 of an equippable good
    // already at 1 leaves added at 0, so nothing is written and no listener is told; giving 5 of a
    // consumable at 7 stores 12 and reports 5.
    change.added = change.balance - balance;
    if (change.added != 0) writeBalance(database_, itemId, change.balance);
    transaction.commit();
  } catch (const DatabaseError& error) {
    return storageFailure("give " + inQuotes(itemId), error);
  }
  if (change.added != 0) notifyOnCommit({&change, 1});
  return {};
}

// Takes the price and adds the unit in one transaction, so neither can happen without the other.
// With 500 coins, a price of 120 and 2 units owned, it stores 380 and 3 and reports changes of
// -120 and +1, coins first.
InventoryResult<> InventoryBackend::buy(std::string_view itemId) {
  const InventoryResult<const InventoryItem*> good = findGood(itemId);
  if (!good) return good.failure();
  const InventoryItem& item = *good.value();
  const InventoryItem* currency = find(catalogue_.priceCurrency);
  if (!currency) return notFound(catalogue_.priceCurrency);

  BalanceChange changes[2] = {{currency, 0, -item.price}, {&item, 0, 0}};
  try {
    Transaction transaction(database_);
    const std::int64_t owned = readBalance(database_, itemId);
    // Buying an equippable good again succeeds without charging for it, and listeners hear
    // nothing.
    if (item.kind == InventoryItemKind::EquippableGood && owned >= 1) return {};
    const std::int64_t coins = readBalance(database_, currency->id);
    if (coins < item.price) {
      return InventoryFailure{InventoryError::NotEnoughCoins,
                              inQuotes(itemId) + " costs " + std::to_string(item.price) + " " +
                                  currency->id + " and the balance is " + std::to_string(coins)};
    }
    // Every refusal comes before the first write, so a failed purchase leaves both balances as
    // they were.
    if (!balanceAfterAdding(item, owned, 1, changes[1].balance)) return overflow(item);
    changes[0].balance = coins - item.price;
    changes[1].added = changes[1].balance - owned;
    writeBalance(database_, currency->id, changes[0].balance);
    writeBalance(database_, itemId, changes[1].balance);
    transaction.commit();
  } catch (const DatabaseError& error) {
    return storageFailure("sell " + inQuotes(itemId), error);
  }
  // A free good changes no coin balance, so only its own change is reported.
  notifyOnCommit(item.price == 0 ? std::span<const BalanceChange>(changes + 1, 1) : changes);
  return {};
}

// Compares coins with the price and reserves nothing; buy() reads the balance again inside its own
// transaction, so its answer is the one that counts.
InventoryResult<bool> InventoryBackend::canAfford(std::string_view itemId) const {
  const InventoryResult<const InventoryItem*> good = findGood(itemId);
  if (!good) return good.failure();
  const InventoryResult<std::int64_t> coins = balanceOf(catalogue_.priceCurrency);
  if (!coins) return coins.failure();
  return coins.value() >= good.value()->price;
}

InventoryResult<const InventoryItem*> InventoryBackend::findEquippable(
    std::string_view itemId) const {
  const InventoryItem* item = find(itemId);
  if (!item) return notFound(itemId);
  if (item->kind != InventoryItemKind::EquippableGood) {
    return InventoryFailure{InventoryError::WrongKind, inQuotes(itemId) + " cannot be equipped"};
  }
  return item;
}

void InventoryBackend::writeEquipped(const InventoryItem& item) {
  // One row per category: equipping replaces whichever good was equipped there.
  Statement upsert = database_.prepare(
      "INSERT INTO inventory_equipped (category, item_id) VALUES (?1, ?2)"
      " ON CONFLICT (category) DO UPDATE SET item_id = excluded.item_id");
  upsert.bindText(1, item.category).bindText(2, item.id);
  upsert.run();
}

InventoryResult<> InventoryBackend::equip(std::string_view itemId) {
  const InventoryResult<const InventoryItem*> good = findEquippable(itemId);
  if (!good) return good.failure();
  try {
    Transaction transaction(database_);
    // Ownership is read in the same transaction that equips, so the good cannot be lost between
    // the check and the write.
    if (readBalance(database_, itemId) < 1) {
      return InventoryFailure{InventoryError::NotOwned, inQuotes(itemId) + " is not owned"};
    }
    writeEquipped(*good.value());
    transaction.commit();
  } catch (const DatabaseError& error) {
    return storageFailure("equip " + inQuotes(itemId), error);
  }
  return {};
}

// One transaction covers both steps, so a failure cannot leave the good given but not equipped.
// From a balance of 0 it writes 1 and reports +1; from 1 it leaves the balance and the listeners
// alone but still equips.
InventoryResult<> InventoryBackend::giveAndEquip(std::string_view itemId) {
  const InventoryResult<const InventoryItem*> good = findEquippable(itemId);
  if (!good) return good.failure();
  const InventoryItem& item = *good.value();
  BalanceChange change{&item, 1, 0};
  try {
    Transaction transaction(database_);
    // An equippable good is owned at 1, as give() leaves it.
    change.added = change.balance - readBalance(database_, itemId);
    if (change.added != 0) writeBalance(database_, itemId, change.balance);
    writeEquipped(item);
    transaction.commit();
  } catch (const DatabaseError& error) {
    return storageFailure("give and equip " + inQuotes(itemId), error);
  }
  if (change.added != 0) notifyOnCommit({&change, 1});
  return {};
}

InventoryResult<bool> InventoryBackend::isEquipped(std::string_view itemId) const {
  const InventoryItem* item = find(itemId);
  if (!item) return notFound(itemId);
  if (item->kind != InventoryItemKind::EquippableGood) return false;
  const InventoryResult<const InventoryItem*> equipped = equippedIn(item->category);
  // An empty category is an ordinary "no", so only a storage failure is passed on as an error.
  if (!equipped && equipped.error() == InventoryError::StorageFailed) return equipped.failure();
  // Comparing pointers is enough, since both come from the same index, which holds one entry per
  // id.
  return equipped.ok() && equipped.value() == item;
}

InventoryResult<const InventoryItem*> InventoryBackend::equippedIn(
    std::string_view category) const {
  try {
    Statement query =
        database_.prepare("SELECT item_id FROM inventory_equipped WHERE category = ?1");
    query.bindText(1, category);
    if (!query.step()) {
      return InventoryFailure{InventoryError::NotFound,
                              "Nothing is equipped in category " + inQuotes(category)};
    }
    const std::string itemId = query.columnText(0);
    const InventoryItem* item = find(itemId);
    // The row may have been saved under another catalogue. If the good has since gone, changed
    // kind or moved category, the category counts as empty; the row stays until something else is
    // equipped there.
    if (!item || item->kind != InventoryItemKind::EquippableGood || item->category != category) {
      return InventoryFailure{InventoryError::NotFound,
                              "The good equipped in " + inQuotes(category) + ", " +
                                  inQuotes(itemId) +
                                  ", is no longer in that category of the catalogue"};
    }
    return item;
  } catch (const DatabaseError& error) {
    return storageFailure("read what is equipped in " + inQuotes(category), error);
  }
}

// Listeners are called in the order they were added and cannot be removed, so whatever one
// captures must stay valid for as long as changes are reported.
void InventoryBackend::addBalanceListener(BalanceListener listener) {
  listeners_.push_back(std::move(listener));
}

// A change made inside a larger transaction (the end of a run) is reported once that whole
// has landed, and never when it rolls back.
void InventoryBackend::notifyOnCommit(std::span<const BalanceChange> changes) {
  // The changes are copied because the span points at the caller's local variables, which may be
  // gone when the callback runs. The callback also uses this object and its catalogue, so both
  // must still exist then. The listener list is read at that moment, so one added before the
  // commit is told too.
  database_.whenCommitted(
      [this, made = std::vector<BalanceChange>(changes.begin(), changes.end())] {
        for (const BalanceChange& change : made) {
          for (const BalanceListener& listener : listeners_) {
            listener(*change.item, change.balance, change.added);
          }
        }
      });
}

}  // namespace kv
