#pragma once

#include <string>
#include <string_view>

#include "engine/services/InventoryItem.h"

namespace game {

// One catalogue record: a currency or a good. Records are compile-time constants shared by the
// whole process (see KavorelStoreAssets), so their texts are views of string literals.
struct StoreItem {
  std::string_view itemId;
  std::string_view name;
  std::string_view description;
  int price = 0;  // in coins; goods only
  kv::InventoryItemKind kind = kv::InventoryItemKind::Currency;
  std::string_view category;  // goods only

  bool IsGood() const { return kind != kv::InventoryItemKind::Currency; }
  // The price as the store shows it: the decimal coin amount, "0" for a free good.
  std::string PriceText() const { return std::to_string(price); }
};

}  // namespace game
