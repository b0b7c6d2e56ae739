#pragma once

#include <string>
#include <vector>

#include "engine/services/InventoryItem.h"

namespace kv {

// The items an inventory is opened with. Goods are priced in one currency of the catalogue.
struct InventoryCatalogue {
  int version = 0;
  std::string priceCurrency;
  std::vector<InventoryItem> items;
};

}  // namespace kv
