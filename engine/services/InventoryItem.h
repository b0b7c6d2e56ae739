#pragma once

#include <cstdint>
#include <string>

namespace kv {

enum class InventoryItemKind {
  Currency,        // an unbounded balance
  EquippableGood,  // owned (1) or not (0); at most one equipped per category
  SingleUseGood,   // a count of units, one more per purchase
};

// What the inventory needs to know about one catalogue item.
struct InventoryItem {
  std::string id;
  InventoryItemKind kind = InventoryItemKind::Currency;
  std::int64_t price = 0;  // goods only, in the catalogue's price currency
  std::string category;    // equippable goods only
};

}  // namespace kv
