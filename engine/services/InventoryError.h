#pragma once

#include <string>

namespace kv {

// Why an inventory operation did nothing. Apart from StorageFailed these are the caller's
// mistakes, which the game is written not to make; all of them leave the inventory unchanged.
enum class InventoryError {
  NotFound,        // no such item id in the catalogue, or no such category, or nothing equipped
  NotOwned,        // equipping a good whose balance is 0
  NotEnoughCoins,  // buying a good that costs more than the coin balance
  WrongKind,       // equipping something that is not an equippable good, buying a currency
  InvalidAmount,   // giving a negative amount, or one that would overflow the balance
  StorageFailed,   // the database refused; the reason is in the log and the message
};

struct InventoryFailure {
  InventoryError error;
  std::string message;
};

}  // namespace kv
