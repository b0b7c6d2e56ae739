#pragma once

#include <span>
#include <string_view>

#include "game/store/StoreItem.h"

namespace game {

// A named group of goods; equipping works per category. Other code passes the exact name.
struct StoreCategory {
  std::string_view name;
  std::span<const StoreItem* const> goods;
};

}  // namespace game
